#!/usr/bin/env python3
"""Checks every quoted include of src/, tests/ and tools/devserver/ against the table of
allowed folder edges (tools/layers/layers.txt, which says how to read it).

    check.py [--root DIR] [--table FILE]

Prints each include that crosses folders against the table, with its file and line, and
exits 1; also fails on a cycle among the table's folder edges and on an exception that no
include uses any more. Exits 0 when the layers hold.
"""

import argparse
import os
import re
import sys

SOURCES = ('.h', '.hpp', '.cpp', '.cc')
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SECTIONS = ('allowed', 'to remove')


class Table:
    def __init__(self):
        # folder -> {section: set of folder or header names}
        self.rules = {}
        self.lines = {}  # (folder, section, name) -> table line

    def names(self, folder, section=None):
        sections = self.rules.get(folder, {})
        result = set()
        for name, entries in sections.items():
            if section is None or name == section:
                result |= entries
        return result


def is_header(name):
    return os.path.splitext(name)[1] != ''


def read_table(path):
    table = Table()
    section = None
    errors = []
    with open(path, encoding='utf-8') as source:
        raw_lines = source.readlines()
    for number, raw in enumerate(raw_lines, 1):
        line = raw.split('#', 1)[0].strip()
        if not line:
            continue
        if line.startswith('[') and line.endswith(']'):
            section = line[1:-1].strip()
            if section not in SECTIONS:
                errors.append(f'{path}:{number}: unknown section [{section}]')
            continue
        if section is None or ':' not in line:
            errors.append(f'{path}:{number}: expected "folder: names" inside a section')
            continue
        folder, names = line.split(':', 1)
        folder = folder.strip()
        entries = table.rules.setdefault(folder, {}).setdefault(section, set())
        for name in names.split():
            entries.add(name)
            table.lines[(folder, section, name)] = number
    return table, errors


def folder_of(path):
    """The folder a repository path belongs to, or None for paths the table does not cover."""
    parts = path.split('/')
    if parts[0] == 'src' and len(parts) > 2:
        if parts[1] == 'app' and len(parts) > 3 and parts[2] == 'startup':
            return 'app/startup'
        return parts[1]
    if parts[0] == 'tests' and len(parts) > 2:
        return 'tests/' + parts[1]
    if parts[0] == 'tools' and len(parts) > 2 and parts[1] == 'devserver':
        return 'devserver'
    return None


def header_name(path):
    """How the table names a single header: as it is included."""
    top, rest = path.split('/', 1)
    return path if top == 'tests' else rest


def resolve(root, include, here):
    """The repository path the include names, as the compiler finds it, or None."""
    beside = os.path.normpath(os.path.join(os.path.dirname(here), include))
    candidates = [beside] + [os.path.join(r, include) for r in
                             (['tests'] if here.startswith('tests/') else []) + ['src', 'tools']]
    for candidate in candidates:
        if os.path.isfile(os.path.join(root, candidate)):
            return os.path.normpath(candidate)
    return None


def allowed_names(table, folder):
    """Every folder and header name that files of `folder` may include, or None when the
    table does not know the folder."""
    if not folder.startswith('tests/'):
        return table.names(folder) if folder in table.rules else None
    # A test folder may include what its subject may, its subject, the shared fixtures, the
    # stand-in server and the test fixtures of the folders below its subject.
    subject = folder[len('tests/'):]
    if subject not in table.rules and folder not in table.rules:
        return None
    below = table.names(subject)
    names = set(below) | {subject, folder, 'tests/support', 'devserver'}
    names |= {'tests/' + name for name in below | {subject} if not is_header(name)}
    names |= table.names(folder)
    return names


def find_cycle(table):
    graph = {}
    for folder, sections in table.rules.items():
        if folder.startswith('tests/'):
            continue
        graph[folder] = sorted(n for n in sections.get('allowed', ()) if not is_header(n))
    state = {}
    stack = []

    def visit(node):
        state[node] = 'open'
        stack.append(node)
        for nxt in graph.get(node, ()):
            if state.get(nxt) == 'open':
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                cycle = visit(nxt)
                if cycle:
                    return cycle
        stack.pop()
        state[node] = 'done'
        return None

    for node in sorted(graph):
        if node not in state:
            cycle = visit(node)
            if cycle:
                return cycle
    return None


def sources(root):
    for top in ('src', 'tests', os.path.join('tools', 'devserver')):
        for directory, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if name.endswith(SOURCES):
                    yield os.path.relpath(os.path.join(directory, name), root)


def check(root, table_path, out):
    table, problems = read_table(table_path)
    table_name = os.path.relpath(table_path, root) if table_path.startswith(root) else table_path
    cycle = find_cycle(table)
    if cycle:
        problems.append(f'{table_name}: the allowed folder edges form a cycle: {" -> ".join(cycle)}')
    used = set()
    unknown = set()
    checked = 0
    for path in sorted(sources(root)):
        here = folder_of(path)
        if here is None:
            continue
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as source:
            lines = source.readlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = resolve(root, match.group(1), path)
            there = folder_of(target) if target else None
            if there is None or there == here:
                continue
            checked += 1
            names = allowed_names(table, here)
            if names is None:
                unknown.add(here)
                continue
            header = header_name(target)
            for key in (here, here[len('tests/'):] if here.startswith('tests/') else None):
                if key is None:
                    continue
                for section in SECTIONS:
                    entries = table.names(key, section)
                    if header in entries:
                        used.add((key, section, header))
                    if there in entries:
                        used.add((key, section, there))
            if there in names or header in names:
                continue
            problems.append(f'{path}:{number}: #include "{match.group(1)}": {here} may not include {there} '
                            f'({table_name})')
    for folder in sorted(unknown):
        problems.append(f'{table_name}: no line for the folder {folder}')
    for (folder, section, name), number in sorted(table.lines.items()):
        if (section == 'to remove' or is_header(name)) and (folder, section, name) not in used:
            problems.append(f'{table_name}:{number}: {folder}: {name} is allowed but no include uses it; '
                            'remove it from the table')
    for problem in problems:
        print(problem, file=out)
    remaining = sum(1 for key in used if key[1] == 'to remove')
    print(f'layers: {checked} includes across folders checked, {len(problems)} problems'
          + (f', {remaining} exceptions still marked to remove' if remaining else ''), file=out)
    return 1 if problems else 0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--root', default=os.path.dirname(os.path.dirname(here)))
    parser.add_argument('--table', default=os.path.join(here, 'layers.txt'))
    args = parser.parse_args()
    return check(os.path.abspath(args.root), os.path.abspath(args.table), sys.stdout)


if __name__ == '__main__':
    sys.exit(main())
