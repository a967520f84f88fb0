#pragma once

#include <string>
#include <utility>

// The timed element lines of the script, each ind1 + one element + "\n".
// Times are milliseconds, written in the script's time format; a link, when
// not empty, becomes the element's url attribute.
class ScriptElements {
public:
    ScriptElements(std::string ind1, int timeFormat) : m_ind1(std::move(ind1)), m_timeFormat(timeFormat) {}

    std::string ZeroWipe(int start, int target) const;
    std::string Fill(int start, const std::string& color) const;
    std::string FadeIn(int start, int duration, int target, const std::string& link) const;
    std::string FadeOut(int start, int duration, const std::string& color, const std::string& link) const;
    std::string CrossFade(int start, int duration, int target, const std::string& link) const;
    // Type and direction come from the wipe or push kind.
    std::string Wipe(int kind, int start, int duration, int target, const std::string& link) const;
    std::string Animate(int start, int duration, int target) const;

private:
    std::string Time(int ms) const;
    std::string Line(const std::string& element) const { return m_ind1 + element + "\n"; }

    std::string m_ind1;
    int m_timeFormat;
};
