#pragma once
// An object built in place and never destroyed: it stays usable until the process ends.
// For process-wide registries and globals that other statics reach while they are torn
// down: whatever order static destruction takes, no user can find them gone. What they
// hold stays reachable, so leak checkers do not count it.
#include <utility>

template <class T>
class NeverDestroyed {
public:
    template <class... Args>
    explicit NeverDestroyed(Args&&... args) : m_object(std::forward<Args>(args)...)
    {
    }
    // Leaves the object alive on purpose.
    ~NeverDestroyed() {}
    NeverDestroyed(const NeverDestroyed&) = delete;
    NeverDestroyed& operator=(const NeverDestroyed&) = delete;

    constexpr T& Get() { return m_object; }

private:
    union {
        T m_object;
    };
};
