#!/usr/bin/env python3
"""Writes a manual page from its template and the program's own --help.

    manpage.py TEMPLATE OUTPUT PROGRAM KEY=VALUE...

The template is troff with @KEY@ fields. Two fields come from the program:
@COMMANDS@ (a section per command of "PROGRAM --help", each from
"PROGRAM help COMMAND") and @OPTIONS@ (the option lines of "PROGRAM --help").
So the page lists what --help lists, in the words --help uses.
"""

import re
import subprocess
import sys

# "  --opt ARG   text": an option, at most one argument word, two blanks or more, its text.
OPTION_LINE = re.compile(r"^  (-[^ ]+(?: [^ -][^ ]*)?) {2,}(\S.*)$")
PLACEHOLDER = re.compile(r"\b[A-Z][A-Z0-9_]*(?:\.[a-z0-9]+)?")
OPTION = re.compile(r"(?<![\w-])--?[a-z][a-z-]*")


def run(program, *args):
    return subprocess.run([program, *args], check=True, capture_output=True, text=True).stdout.splitlines()


def escape(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text.startswith((".", "'")) else text


def usage_markup(text):
    """Options in bold, placeholders in italics, the rest as it stands."""
    out = []
    position = 0
    pattern = re.compile(f"{OPTION.pattern}|{PLACEHOLDER.pattern}")
    for match in pattern.finditer(text):
        out.append(escape(text[position:match.start()]))
        font = "B" if match.group().startswith("-") else "I"
        out.append(f"\\f{font}{escape(match.group())}\\fR")
        position = match.end()
    out.append(escape(text[position:]))
    return "".join(out)


def help_markup(lines):
    """Help text: option lines become tagged paragraphs, other indented lines
    indented paragraphs, the rest filled text."""
    out = []
    state = "break"
    for line in lines:
        option = OPTION_LINE.match(line)
        if option:
            out += [".TP", usage_markup(option.group(1)), escape(option.group(2))]
            state = "item"
        elif line.startswith("    ") and state == "item":
            out.append(escape(line.strip()))
        elif line.startswith("  "):
            out += ['.IP "" 2', escape(line.strip())]
            state = "item"
        elif not line.strip():
            state = "break"
        else:
            if state != "text":
                out.append(".PP")
            out.append(escape(line))
            state = "text"
    return out


def command_names(program):
    names = []
    listing = False
    for line in run(program, "--help"):
        if line == "Commands:":
            listing = True
        elif listing and re.match(r"^  [a-z]", line):
            name = line.split()[0]
            if name not in names:
                names.append(name)
        elif listing and not line.strip():
            listing = False
    return names


def command_section(program, name):
    lines = run(program, "help", name)
    blanks = [i for i, line in enumerate(lines) if not line.strip()]
    usage = lines[:blanks[0]]
    summary = lines[blanks[0] + 1:blanks[1]] if len(blanks) > 1 else lines[blanks[0] + 1:]
    details = lines[blanks[1] + 1:] if len(blanks) > 1 else []
    prefix = "usage: "
    out = [f".SS {name}", ".PP"]
    for number, line in enumerate(usage):
        words = line[len(prefix):] if line.startswith(prefix) else line
        tool, _, rest = words.partition(" ")
        command, _, arguments = rest.partition(" ")
        if number:
            out.append(".br")
        out.append(f"\\fB{escape(tool)} {escape(command)}\\fR {usage_markup(arguments)}".rstrip())
    out.append(".PP")
    out += [escape(line) for line in summary]
    out += help_markup(details)
    return out


def options_section(program):
    lines = run(program, "--help")
    first = next((i for i, line in enumerate(lines) if OPTION_LINE.match(line)), len(lines))
    return help_markup(line for line in lines[first:] if line.startswith("  "))


def main():
    template, output, program, *fields = sys.argv[1:]
    with open(template, encoding="utf-8") as source:
        page = source.read()
    for field in fields:
        key, _, value = field.partition("=")
        page = page.replace(f"@{key}@", value)
    if "@COMMANDS@" in page:
        sections = [line for name in command_names(program) for line in command_section(program, name)]
        page = page.replace("@COMMANDS@", "\n".join(sections))
    if "@OPTIONS@" in page:
        page = page.replace("@OPTIONS@", "\n".join(options_section(program)))
    leftover = re.search(r"@[A-Z_]+@", page)
    if leftover:
        sys.exit(f"{template}: no value for {leftover.group()}")
    with open(output, "w", encoding="utf-8") as target:
        target.write(page)


if __name__ == "__main__":
    main()
