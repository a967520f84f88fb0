/*
 * Prints each message to the given stream and answers at once without reading input, so no
 * question waits for a user. A yes/no question answered No is kept, for the message that later
 * explains the stop.
 */
#include "cli/CliPrompt.h"

#include <algorithm>
#include <ostream>

CliPrompt::CliPrompt(std::ostream& err, bool answerYes) : m_err(err), m_answerYes(answerYes) {}

bool CliPrompt::AskYesNo(const std::string& text)
{
    m_err << text << '\n' << (m_answerYes ? "[answered Yes]" : "[answered No; pass --yes to answer Yes]") << '\n';
    if (!m_answerYes)
        m_refused = text;
    return m_answerYes;
}

std::string CliPrompt::DescribeRefusal() const
{
    std::string question = m_refused;
    // Line breaks become spaces so that the message stays on one line.
    std::replace(question.begin(), question.end(), '\n', ' ');
    return "publishing stopped: the question '" + question + "' was answered No (pass --yes to answer Yes)";
}

bool CliPrompt::AskOkCancel(const std::string& text)
{
    m_err << text << '\n';
    return true;
}

void CliPrompt::ShowError(const std::string& text)
{
    m_err << text << '\n';
}

void CliPrompt::ShowInfo(const std::string& text)
{
    m_err << text << '\n';
}
