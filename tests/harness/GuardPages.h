// Catches overruns and uses after free, for which this target has no sanitizer.
#pragma once

namespace zentyr::test {

/// While one of these lives, each `new` block ends at an unreadable page, and becomes unreadable itself when it is
/// deleted. It is slow: make it a member of the fixtures that exercise lifetimes or garbled input. Setting the
/// environment variable ZENTYR_GUARD_PAGES turns it on for every test.
class GuardPages
{
public:
    GuardPages();
    ~GuardPages();
    GuardPages(const GuardPages&) = delete;
    GuardPages& operator=(const GuardPages&) = delete;
};

} // namespace zentyr::test
