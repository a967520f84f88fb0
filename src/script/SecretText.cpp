#include "script/SecretText.h"

SecretText& SecretText::operator=(const SecretText& other)
{
    if (this != &other) {
        Wipe();
        m_text = other.m_text;
    }
    return *this;
}

void SecretText::Wipe()
{
    // Through a volatile pointer so the compiler keeps the stores.
    volatile char* bytes = m_text.data();
    for (std::size_t i = 0; i < m_text.size(); ++i)
        bytes[i] = 0;
    m_text.clear();
}
