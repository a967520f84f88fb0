#include "base/UserName.h"
#include "support/Command.h"

#include <gtest/gtest.h>

TEST(UserName, IsTheAccountsFullNameElseItsLogin)
{
    // The passwd entry as getent reports it: the GECOS field up to its first
    // comma, or the login name when that is empty.
    const CommandResult entry = RunCommand("getent passwd \"$(id -u)\"");
    ASSERT_EQ(entry.exitCode, 0);
    std::vector<std::string> fields;
    std::string field;
    for (char c : entry.output.substr(0, entry.output.find('\n'))) {
        if (c == ':') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(field);
    ASSERT_GE(fields.size(), 5u);
    const std::string fullName = fields[4].substr(0, fields[4].find(','));
    EXPECT_EQ(GetCurrentUserName(), fullName.empty() ? fields[0] : fullName);
}
