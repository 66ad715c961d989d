#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the pcscreen tool's manual pages and its bash completion from its own --help.

    generate_manuals.py PCSCREEN OUTPUT_DIR

OUTPUT_DIR/man1/pcscreen.1 and one pcscreen-COMMAND.1 per command (by help2man, from
`pcscreen --help` and `pcscreen COMMAND --help`), and OUTPUT_DIR/completion/pcscreen for bash.
The commands, their options and the values an option takes are read from the help texts, so
the pages and the completion follow whatever the command definitions say.
"""
import os
import re
import subprocess
import sys
import tempfile

# Option types whose values are file names: the completion offers files for them.
FILE_TYPES = {"FILE", "SCRIPT", "PATH", "DIR"}


def help_text(tool, *words):
    return subprocess.run([tool, *words, "--help"], check=True, capture_output=True,
                          text=True).stdout


def sections(text):
    """The help text's sections ("Options:", "Subcommands:", ...) as lists of lines."""
    found, current = {}, None
    for line in text.splitlines():
        heading = re.fullmatch(r"([A-Z][A-Za-z ]*):", line)
        if heading:
            current = found.setdefault(heading.group(1), [])
        elif current is not None:
            if not line.strip():
                current = None
            else:
                current.append(line)
    return found


def commands(tool):
    """(name, summary) of every command in `pcscreen --help`."""
    listed = []
    for line in sections(help_text(tool)).get("Subcommands", []):
        match = re.match(r"  (\S+)\s+(.*)", line)
        if match:
            listed.append((match.group(1), match.group(2)))
    return listed


def options(text):
    """{option: (values, takes_file)} of one help text; values is a list or None."""
    found = {}
    for line in sections(text).get("Options", []):
        match = re.match(r"  (-\S+)(?: (\S+))?", line)
        if not match:
            continue
        names = [n for n in match.group(1).split(",") if n.startswith("-")]
        kind = match.group(2) or ""
        choices = re.search(r":\{([^}]*)\}", kind)
        values = choices.group(1).split(",") if choices else None
        takes_file = kind.split("=")[0].split(":")[0] in FILE_TYPES
        for name in names:
            found[name] = (values, takes_file)
    return found


def positional_words(text):
    """Words listed under a positional as "word: ..." or "word FILE: ...", such as run's apps."""
    words = []
    for line in sections(text).get("Positionals", []):
        match = re.match(r" {4,}([a-z][a-z0-9-]*)(?: [A-Z.]+)*: ", line)
        if match:
            words.append(match.group(1))
    return words


def write_manual(tool, command, summary, path, see_also):
    with tempfile.NamedTemporaryFile("w", suffix=".h2m", delete=False) as include:
        include.write("[SEE ALSO]\n" + ", ".join(rf"\fB{page}\fR(1)" for page in see_also) + "\n")
    try:
        help_option = f"{command} --help" if command else "--help"
        page = subprocess.run(["help2man", "--no-info", "--no-discard-stderr",
                               f"--help-option={help_option}", "--version-option=--version",
                               f"--name={summary}", f"--include={include.name}", tool],
                              check=True, capture_output=True, text=True).stdout
    finally:
        os.unlink(include.name)
    if command:
        title = f"pcscreen-{command}"
        page = re.sub(r'^\.TH PCSCREEN ', f".TH {title.upper()} ", page, count=1, flags=re.M)
        page = re.sub(r'^pcscreen \\- ', f"{title} \\\\- ", page, count=1, flags=re.M)
    with open(path, "w") as out:
        out.write(page)


def shell_words(words):
    return " ".join(sorted(words))


def completion(tool, listed):
    top = options(help_text(tool))
    lines = [
        "# SPDX-License-Identifier: MIT",
        "# bash completion for pcscreen, generated from its --help by cmake/generate_manuals.py.",
        "_pcscreen() {",
        "  local cur prev command=\"\" i",
        "  cur=${COMP_WORDS[COMP_CWORD]}",
        "  prev=${COMP_WORDS[COMP_CWORD-1]}",
        "  for ((i = 1; i < COMP_CWORD; i++)); do",
        "    case ${COMP_WORDS[i]} in -*) ;; *) command=${COMP_WORDS[i]}; break ;; esac",
        "  done",
        "  case $command in",
        "    \"\")",
        f"      COMPREPLY=($(compgen -W \"{shell_words([n for n, _ in listed] + list(top))}\" -- \"$cur\"))",
        "      return ;;",
    ]
    texts = {name: help_text(tool, name) for name, _ in listed}
    # An option that lists its values in one command's help (--adapter of demo) offers them in
    # every command that has it.
    known = {}
    for text in texts.values():
        for option, (values, _) in options(text).items():
            if values:
                known.setdefault(option, values)
    for name, _ in listed:
        text = texts[name]
        opts = {option: (values or known.get(option), takes_file)
                for option, (values, takes_file) in options(text).items()}
        lines.append(f"    {name})")
        lines.append("      case $prev in")
        for option, (values, takes_file) in sorted(opts.items()):
            if values:
                lines.append(f"        {option}) COMPREPLY=($(compgen -W \"{shell_words(values)}\" -- \"$cur\")); return ;;")
            elif takes_file:
                lines.append(f"        {option}) COMPREPLY=($(compgen -f -- \"$cur\")); return ;;")
        lines.append("      esac")
        words = positional_words(text)
        lines.append("      if [[ $cur == -* ]]; then")
        lines.append(f"        COMPREPLY=($(compgen -W \"{shell_words(opts)}\" -- \"$cur\"))")
        lines.append("      else")
        if words:
            lines.append(f"        COMPREPLY=($(compgen -W \"{shell_words(words)}\" -- \"$cur\") $(compgen -f -- \"$cur\"))")
        else:
            lines.append("        COMPREPLY=($(compgen -f -- \"$cur\"))")
        lines.append("      fi")
        lines.append("      return ;;")
    lines += ["  esac", "}", "complete -o filenames -F _pcscreen pcscreen", ""]
    return "\n".join(lines)


def main():
    tool, output = sys.argv[1], sys.argv[2]
    os.makedirs(os.path.join(output, "man1"), exist_ok=True)
    os.makedirs(os.path.join(output, "completion"), exist_ok=True)
    listed = commands(tool)
    pages = [f"pcscreen-{name}" for name, _ in listed]
    summary = help_text(tool).splitlines()[0].split(": ", 1)[-1].rstrip(".")
    write_manual(tool, None, summary, os.path.join(output, "man1", "pcscreen.1"), pages)
    for name, text in listed:
        others = ["pcscreen"] + [p for p in pages if p != f"pcscreen-{name}"]
        write_manual(tool, name, text, os.path.join(output, "man1", f"pcscreen-{name}.1"), others)
    with open(os.path.join(output, "completion", "pcscreen"), "w") as out:
        out.write(completion(tool, listed))


if __name__ == "__main__":
    main()
