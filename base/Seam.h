#pragma once
// A process-wide replaceable thing (a function or a value) that tests put something in place of.
// Only SeamOverride replaces it, for its own lifetime, so nothing is ever restored by hand. Read
// and replaced under a lock: the run reads its seams on the worker thread.
#include <mutex>
#include <type_traits>
#include <utility>

namespace base {

template <typename T>
class SeamOverride;

template <typename T>
class Seam {
public:
    explicit Seam(T initial = T{}) : m_value(std::move(initial)) {}
    Seam(const Seam&) = delete;
    Seam& operator=(const Seam&) = delete;

    // A copy, so a function is called outside the lock.
    T Current() const
    {
        std::lock_guard held(m_lock);
        return m_value;
    }

    // Changes the value in place, for a seam that is state (a generator's) rather than a function.
    template <typename Change>
    auto Update(Change&& change)
    {
        std::lock_guard held(m_lock);
        return std::forward<Change>(change)(m_value);
    }

private:
    friend class SeamOverride<T>;

    T Exchange(T value)
    {
        std::lock_guard held(m_lock);
        return std::exchange(m_value, std::move(value));
    }

    mutable std::mutex m_lock;
    T m_value;
};

// While it lives, the seam holds the given value; its end puts back the one it replaced.
// Overrides of one seam end in the reverse order of their start, as scopes and members do.
template <typename T>
class [[nodiscard]] SeamOverride {
public:
    SeamOverride(Seam<T>& seam, std::type_identity_t<T> value)
        : m_seam(seam), m_previous(seam.Exchange(std::move(value)))
    {
    }
    ~SeamOverride() { m_seam.Exchange(std::move(m_previous)); }
    SeamOverride(const SeamOverride&) = delete;
    SeamOverride& operator=(const SeamOverride&) = delete;

    // What the seam held before, for an override that passes each call on to it.
    const T& Previous() const { return m_previous; }

private:
    Seam<T>& m_seam;
    T m_previous;
};

} // namespace base
