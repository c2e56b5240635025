// One way to fail in the rooms that show no window (the game's, the skin's, the paint template's): a
// function that can fail gives a Result, either its value or a Failure that says why in a sentence the
// player can read, with the system's error number (errno) where the system refused. The run time's
// numbered errors (rt::Error) stay where the run time's own routines raise them. Qt Core only.
#pragma once
#include <QString>

#include <optional>
#include <utility>
#include <variant>

struct Failure {
    QString sentence;     // what the player reads: names the file and what is wrong with it
    int systemError = 0;  // the errno behind it, 0 when the system said nothing
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(Failure failure) : m_state(std::move(failure)) {}

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }

    // The value; only when ok().
    const T& value() const& { return std::get<T>(m_state); }
    T& value() & { return std::get<T>(m_state); }
    T&& value() && { return std::get<T>(std::move(m_state)); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    // Why it failed; only when !ok().
    const Failure& failure() const { return std::get<Failure>(m_state); }
    // The failure's sentence, or the empty text when it didn't fail.
    QString why() const { return ok() ? QString() : failure().sentence; }

private:
    std::variant<T, Failure> m_state;
};

// A Result with no value: done, or why not.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : m_failure(std::move(failure)) {}

    bool ok() const { return !m_failure; }
    explicit operator bool() const { return ok(); }
    const Failure& failure() const { return *m_failure; }
    QString why() const { return ok() ? QString() : m_failure->sentence; }

private:
    std::optional<Failure> m_failure;
};

inline Failure failed(QString sentence, int systemError = 0) { return Failure{std::move(sentence), systemError}; }
