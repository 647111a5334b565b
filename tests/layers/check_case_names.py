#!/usr/bin/env python3
"""Checks that every value-parameterised test suite names its cases.

ctest lists each case by its name; without a name generator a case is called /0, /1, ... (or, with the
values printed, by raw bytes). Every INSTANTIATE_TEST_SUITE_P in tests/ and bench/ must pass a fourth
argument, the name generator (see tests/param_name.h). Reports FILE:LINE for each one that does not.
"""
import argparse
import os
import re
import sys

MACRO = re.compile(r'\bINSTANTIATE_TEST_SUITE_P\s*\(')


def top_level_arguments(text, start):
    """The number of top-level arguments of the call whose '(' is at text[start - 1]."""
    depth, count, i, quote = 0, 1, start, None
    while i < len(text):
        c = text[i]
        if quote:
            if c == '\\':
                i += 1
            elif c == quote:
                quote = None
        elif c in '"\'':
            quote = c
        elif c in '([{':
            depth += 1
        elif c in ')]}':
            if depth == 0:
                return count
            depth -= 1
        elif c == ',' and depth == 0:
            count += 1
        i += 1
    return count


def check_text(rel, text):
    problems = []
    for m in MACRO.finditer(text):
        if top_level_arguments(text, m.end()) < 4:
            line = text.count('\n', 0, m.start()) + 1
            problems.append(f'{rel}:{line}: INSTANTIATE_TEST_SUITE_P without a name generator: its cases would be '
                            'listed by index or raw bytes (see tests/param_name.h)')
    return problems


def scan(root):
    problems = []
    for top in ('tests', 'bench'):
        for d, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(('.cpp', '.h')):
                    path = os.path.join(d, name)
                    with open(path, encoding='utf-8', errors='replace') as f:
                        problems.extend(check_text(os.path.relpath(path, root), f.read()))
    return problems


def self_test():
    named = ('INSTANTIATE_TEST_SUITE_P(T, S, ::testing::Values(C{1, "a,b"}, C{2, ")"}),\n'
             '                         [](const auto& i) { return std::string(i.param.name); });\n')
    unnamed = 'INSTANTIATE_TEST_SUITE_P(T, S,\n    ::testing::Values(C{1, 2}, C{3, 4}));\n'
    got = check_text('x_test.cpp', named + unnamed)
    if len(got) == 1 and got[0].startswith('x_test.cpp:3: '):
        return 0
    print(f'expected one report on line 3, got: {got}')
    return 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--root', help='the checkout')
    parser.add_argument('--self-test', action='store_true')
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    if not args.root:
        parser.error('--root is needed')
    problems = scan(args.root)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
