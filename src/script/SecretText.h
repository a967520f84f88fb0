#pragma once

#include <string>
#include <utility>

// A password held in memory only. It has no stream output, so it cannot end
// up in a log or a message by accident, and its bytes are wiped when it goes.
class SecretText {
public:
    SecretText() = default;
    explicit SecretText(std::string text) : m_text(std::move(text)) {}
    SecretText(const SecretText&) = default;
    SecretText& operator=(const SecretText& other);
    ~SecretText() { Wipe(); }

    bool IsEmpty() const { return m_text.empty(); }
    // For the one place that must hand the password on (a login).
    const std::string& Reveal() const { return m_text; }

    bool operator==(const SecretText&) const = default;

private:
    void Wipe();

    std::string m_text;
};
