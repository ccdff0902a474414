// A user for tests: installed for as long as it lives, it records what it is shown and answers as it was told to.
//
//     ScriptedUser user;
//     user.willPress(IDYES);
//     user.willAnswer<LogonPrompt>([](LogonPrompt& prompt) { prompt.name = L"ann"; return Status::ok; });
//     ...
//     EXPECT_EQ(user.messages.at(0).text, L"Disk full.");
#pragma once

#include "support/user/UserInterface.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zentyr {

class ScriptedUser final : public UserInterface
{
public:
    struct Message
    {
        std::wstring text;
        std::wstring caption; ///< Empty for the application's name.
        UINT type;
        HWND owner;
    };

    struct ProgressLog
    {
        std::wstring title;
        std::vector<std::wstring> texts{};
        std::vector<std::int64_t> positions{};
        bool open = true;
    };

    ScriptedUser() : m_previous(installUserInterface(this)) {}
    ~ScriptedUser() override { installUserInterface(m_previous); }
    ScriptedUser(const ScriptedUser&) = delete;
    ScriptedUser& operator=(const ScriptedUser&) = delete;

    /// Queues the button for a message box. Boxes beyond the script are declined.
    void willPress(int button) { m_buttons.push_back(button); }

    /// Queues the answer to a prompt; one of another kind throws. Prompts beyond the script are cancelled.
    template <typename Prompt>
    void willAnswer(std::function<Status(Prompt&)> answer)
    {
        m_answers.push_back([answer](UserPrompt& prompt) { return answer(dynamic_cast<Prompt&>(prompt)); });
    }

    /// Cancels each progress window once it has been given this many positions.
    void willCancelProgressAfter(std::size_t positions) { m_cancelAfter = positions; }

    int showMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) override
    {
        messages.push_back({text, caption ? caption : L"", type, owner});
        return m_buttons.empty() ? decliningButton(type) : takeNext(m_buttons);
    }

    Status prompt(UserPrompt& prompt) override
    {
        prompts.emplace_back(prompt.subject());
        return m_answers.empty() ? Status::userCancelled : takeNext(m_answers)(prompt);
    }

    std::unique_ptr<ProgressWindow> openProgress(std::wstring_view title, HWND) override
    {
        progress.push_back({std::wstring(title)});
        return std::make_unique<Window>(progress.back(), m_cancelAfter);
    }

    void showHelp(std::uint32_t topic) override { helpTopics.push_back(topic); }

    std::vector<Message> messages;
    std::vector<std::string> prompts; ///< Their subjects.
    std::vector<std::uint32_t> helpTopics;
    std::deque<ProgressLog> progress;

private:
    class Window final : public ProgressWindow
    {
    public:
        Window(ProgressLog& log, std::optional<std::size_t> cancelAfter) : m_log(log), m_cancelAfter(cancelAfter) {}
        ~Window() override { m_log.open = false; }

        void setText(std::wstring_view text) override { m_log.texts.emplace_back(text); }
        void setPosition(std::int64_t done, std::int64_t) override { m_log.positions.push_back(done); }
        bool isCancelled() override { return m_cancelAfter && m_log.positions.size() >= *m_cancelAfter; }

    private:
        ProgressLog& m_log;
        std::optional<std::size_t> m_cancelAfter;
    };

    template <typename Step>
    static Step takeNext(std::deque<Step>& script)
    {
        Step step = std::move(script.front());
        script.pop_front();
        return step;
    }

    UserInterface* m_previous;
    std::deque<int> m_buttons;
    std::deque<std::function<Status(UserPrompt&)>> m_answers;
    std::optional<std::size_t> m_cancelAfter;
};

} // namespace zentyr
