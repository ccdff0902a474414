// The elements and tab stops of a paragraph. Its stored forms are in ParagraphStorage.cpp and ParagraphExchange.cpp.
#include "pages/text/RDParagraph.h"

#include "pages/text/RDTextElement.h"

#include <algorithm>

namespace zentyr {

RDParagraph::~RDParagraph()
{
    // An element that lets its field go may cause notices to the others.
    for (const auto& element : m_elements)
        element->removeDependent(*this);
}

void RDParagraph::copyFormatFrom(const RDParagraph& other)
{
    // Copying from itself would insert into m_tabStops while the loop below walks it, which
    // invalidates the iterators.
    if (&other == this)
        return;
    m_style = other.m_style;
    for (const RDTabStop& stop : other.m_tabStops)
        addTabStop(stop.kind, stop.position);
}

RDParagraphElement* RDParagraph::getElement(std::size_t index) const
{
    return index < m_elements.size() ? m_elements[index].get() : nullptr;
}

bool RDParagraph::hasFieldElement() const
{
    return std::ranges::any_of(m_elements, &RDParagraphElement::isFieldElement);
}

void RDParagraph::addElement(std::unique_ptr<RDParagraphElement> element)
{
    // Registering here is what routes an element's notices to onDependencyChanged; removeElementAt
    // and the destructor undo it.
    element->addDependent(*this);
    m_elements.push_back(std::move(element));
}

void RDParagraph::appendElement(std::unique_ptr<RDParagraphElement> element)
{
    // When the last element absorbs the new one, `element` is still owned here and is destroyed on
    // return, without ever having been registered.
    if (m_elements.empty() || !m_elements.back()->absorb(*element))
        addElement(std::move(element));
}

void RDParagraph::removeElementAt(std::size_t index)
{
    if (index >= m_elements.size())
        return;
    // A lone run is emptied in place and so keeps its look. A lone element of another kind fails
    // the cast and is replaced by an empty run at the end.
    if (auto* onlyRun = m_elements.size() == 1 ? objectCast<RDTextElement>(m_elements.front().get()) : nullptr) {
        onlyRun->setText({});
        return;
    }

    // Destroyed last, when the paragraph is whole again.
    const std::unique_ptr<RDParagraphElement> removed = std::move(m_elements[index]);
    m_elements.erase(m_elements.begin() + index);
    removed->removeDependent(*this);
    if (m_elements.empty())
        addElement(std::make_unique<RDTextElement>(L"", removed->getFont(), removed->getColour()));
}

Status RDParagraph::refreshFields(RDSection& section)
{
    // Stops at the first failure, with the elements before it already refreshed.
    for (const auto& element : m_elements)
        RETURN_IF_ERROR(element->refreshField(section));
    return Status::ok;
}

void RDParagraph::collectFieldReferences(FieldCollector& collector) const
{
    for (const auto& element : m_elements)
        element->collectFieldReferences(collector);
}

void RDParagraph::onDependencyChanged(CSObject& sender, Notice notice, NoticeData data)
{
    if (auto* element = objectCast<RDParagraphElement>(&sender)) {
        // The record lives on the stack, so a receiver must copy what it wants to keep beyond the
        // call.
        const ElementChange change{*element, notice, data};
        notifyDependents(Notice::paragraphElementChanged, reinterpret_cast<NoticeData>(&change));
    }
}

void RDParagraph::addTabStop(TabKind kind, Twips position)
{
    m_tabStops.emplace(std::ranges::lower_bound(m_tabStops, position, {}, &RDTabStop::position), kind, position);
}

const RDTabStop* RDParagraph::findTabStopAfter(Twips x) const
{
    // Strictly after `x`: a tab that starts exactly on a stop moves on to the next one. Of several
    // stops at one position, the one added last is found.
    const auto stop = std::ranges::upper_bound(m_tabStops, x, {}, &RDTabStop::position);
    return stop != m_tabStops.end() ? &*stop : nullptr;
}

std::optional<RDTabStop> RDParagraph::nextTabPosition(Twips x, Twips limit) const
{
    // A stop beyond the limit is passed over, and a default position may still fit.
    if (const RDTabStop* stop = findTabStopAfter(x); stop && stop->position <= limit)
        return *stop;

    constexpr std::int64_t interval = ParagraphStyle::defaultTabInterval;
    // Rounds up to the next multiple, always moving on: 500 gives (1 + 1) * 360 = 720, and 720
    // gives 1080. The result is narrowed to Twips only after the limit check.
    const std::int64_t position = (x / interval + 1) * interval;
    if (position > limit)
        return std::nullopt;
    return RDTabStop(TabKind::left, static_cast<Twips>(position));
}

} // namespace zentyr
