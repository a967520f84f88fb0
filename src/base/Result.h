#pragma once

#include <string>
#include <utility>

// The outcome of an operation that can fail: success, or a message that says
// what failed ("cannot write show.rp: No space left on device"). Operations
// return it; the faces show the message through UserPrompt or print it.
class Result {
public:
    static Result Ok() { return Result(); }
    static Result Failure(std::string message) { return Result(std::move(message)); }

    bool IsOk() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    const std::string& GetMessage() const { return m_message; }

private:
    Result() = default;
    explicit Result(std::string message) : m_ok(false), m_message(std::move(message)) {}

    bool m_ok = true;
    std::string m_message;
};
