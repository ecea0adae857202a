#!/usr/bin/env python3
"""Writes a deterministic C++ source of a given size that looks like a
pupil's code: functions, loops and output lines, with Russian comments and
strings (about 30 % of the bytes are Cyrillic letters in CP866), lines of
varied length, CR LF line ends.

    bench/generate-source.py SIZE_MB OUTPUT [--encoding cp866|cp1251|utf-8] [--lines N] [--varied]

With --lines the text has exactly N lines instead of SIZE_MB megabytes.
With --varied each function is put together from a random pick of loops,
arrays, strings with escapes, characters, numbers of every form, nested
conditions, switches, structures, macros and comments of every kind, so
that no short stretch of the text repeats: bench/compare styles this text
for its HTML measurement, and a text that repeats styles faster than a
pupil's. The random numbers start from the same seed each time, so every
run writes the same bytes.
"""
import argparse
import random

WORDS = ("число сумма ответ ввод вывод массив строка счётчик результат значение "
         "программа ученик задача пример проверка длина ширина высота площадь "
         "минимум максимум среднее остаток делитель квадрат куб корень").split()
NAMES = "a b c i j k n m x y sum count total value result index left right".split()


def phrase(rng, low, high):
    return " ".join(rng.choice(WORDS) for _ in range(rng.randint(low, high)))


def function(rng, number):
    name = f"task{number}"
    var = rng.choice(NAMES)
    lines = [
        f"// {phrase(rng, 4, 9).capitalize()}.",
        f"int {name}(int {var}, int limit)",
        "{",
        f"    int {rng.choice(NAMES)}_{number} = {rng.randint(0, 999)}; // {phrase(rng, 2, 5)}",
        f"    for (int i = 0; i < limit; ++i) {{",
        f"        if ({var} % {rng.randint(2, 9)} == 0)",
        f"            cout << \"{phrase(rng, 2, 6).capitalize()}: \" << {var} << endl;",
        f"        else",
        f"            {var} += i * {rng.randint(1, 50)};",
        "    }",
        f"    /* {phrase(rng, 5, 12)} */",
        f"    printf(\"%d {phrase(rng, 1, 4)}\\n\", {var});",
        f"    return {var};",
        "}",
        "",
    ]
    return lines


TYPES = "int long double float char bool unsigned short".split()


def number(rng):
    return rng.choice([
        lambda: str(rng.randint(0, 100000)),
        lambda: f"{rng.randint(0, 999)}.{rng.randint(0, 99)}",
        lambda: f"0x{rng.randint(0, 65535):X}",
        lambda: f"{rng.randint(1, 9)}e{rng.randint(-5, 5)}",
        lambda: f"{rng.randint(0, 999)}u",
        lambda: f"{rng.randint(0, 999)}LL",
        lambda: f"'{rng.choice('abcxyz0123')}'",
        lambda: "'\\n'",
    ])()


def text(rng):
    escapes = ["\\n", "\\t", "\\\"", "\\\\", "%d", "%s", "%.2f", ""]
    return phrase(rng, 1, 6).capitalize() + rng.choice(escapes)


def statement(rng, depth, var, arr):
    kinds = ["assign", "print", "cout", "array", "call", "comment"]
    if depth < 3:
        kinds += ["if", "for", "while", "do", "switch"]
    kind = rng.choice(kinds)
    pad = "    " * depth
    other = rng.choice(NAMES)
    if kind == "assign":
        op = rng.choice(["=", "+=", "-=", "*=", "/=", "%=", "<<=", "|="])
        return [f"{pad}{var} {op} {other} {rng.choice('+-*/%&|^')} {number(rng)};"]
    if kind == "print":
        return [f"{pad}printf(\"{text(rng)}\\n\", {var});"]
    if kind == "cout":
        return [f"{pad}cout << \"{text(rng)}\" << {var} << ' ' << {arr}[{rng.randint(0, 9)}] << endl;"]
    if kind == "array":
        return [f"{pad}{arr}[{var} % {rng.randint(2, 20)}] = {arr}[{rng.randint(0, 9)}] + {number(rng)};"]
    if kind == "call":
        return [f"{pad}{var} = step{rng.randint(1, 40)}({var}, {other}, \"{phrase(rng, 1, 2)}\");"]
    if kind == "comment":
        if rng.random() < 0.5:
            return [f"{pad}// {phrase(rng, 3, 10)}"]
        return [f"{pad}/* {phrase(rng, 2, 6)}", f"{pad}   {phrase(rng, 2, 8)} */"]
    body = lambda: [line for _ in range(rng.randint(1, 3)) for line in statement(rng, depth + 1, var, arr)]
    cond = f"{var} {rng.choice(['<', '>', '<=', '>=', '==', '!='])} {number(rng)}"
    if kind == "if":
        lines = [f"{pad}if ({cond} && {other} != 0) {{"] + body() + [f"{pad}}}"]
        if rng.random() < 0.5:
            lines += [f"{pad}else {{"] + body() + [f"{pad}}}"]
        return lines
    if kind == "for":
        return [f"{pad}for (int {other}{depth} = 0; {other}{depth} < {rng.randint(2, 100)}; ++{other}{depth}) {{"] + body() + [f"{pad}}}"]
    if kind == "while":
        return [f"{pad}while ({cond}) {{"] + body() + [f"{pad}    {var}--;", f"{pad}}}"]
    if kind == "do":
        return [f"{pad}do {{"] + body() + [f"{pad}}} while ({cond});"]
    lines = [f"{pad}switch ({var} % {rng.randint(3, 6)}) {{"]
    for case in range(rng.randint(2, 4)):
        lines += [f"{pad}case {case}:"] + body() + [f"{pad}    break;"]
    return lines + [f"{pad}default:", f"{pad}    {var} = {number(rng)};", f"{pad}}}"]


def varied_function(rng, number_):
    var = rng.choice(NAMES)
    arr = rng.choice(["a", "b", "data", "marks", "scores"]) + str(number_ % 7)
    kind = rng.choice(TYPES)
    lines = []
    roll = rng.random()
    if roll < 0.15:
        lines += [f"#define LIMIT_{number_} {rng.randint(1, 1000)}", ""]
    elif roll < 0.3:
        lines += [f"struct Pupil{number_} {{", f"    char name[{rng.randint(8, 64)}];",
                  f"    {rng.choice(TYPES)} mark;", "};", ""]
    elif roll < 0.4:
        lines += ["/**", f" * {phrase(rng, 3, 9).capitalize()}.", f" * @param {var} {phrase(rng, 1, 4)}", " */"]
    else:
        lines += [f"// {phrase(rng, 4, 9).capitalize()}."]
    lines += [f"{kind} step{number_}({kind} {var}, int count, const char* title)", "{",
              f"    int {arr}[{rng.randint(10, 100)}] = {{{', '.join(number(rng) for _ in range(rng.randint(2, 6)))}}};",
              f"    string message = \"{text(rng)}\";"]
    for _ in range(rng.randint(2, 6)):
        lines += statement(rng, 1, var, arr)
    lines += [f"    return {var};", "}", ""]
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("size_mb", type=float)
    parser.add_argument("output")
    parser.add_argument("--encoding", default="cp866")
    parser.add_argument("--lines", type=int, default=0)
    parser.add_argument("--varied", action="store_true")
    args = parser.parse_args()
    rng = random.Random(20261221)
    target = int(args.size_mb * 1024 * 1024)
    header = ["#include <iostream>", "#include <cstdio>", "using namespace std;", ""]
    chunks = []
    size = 0
    for line in header:
        data = (line + "\r\n").encode(args.encoding)
        chunks.append(data)
        size += len(data)
    number = 0
    while (len(chunks) < args.lines) if args.lines else (size < target):
        number += 1
        for line in (varied_function if args.varied else function)(rng, number):
            data = (line + "\r\n").encode(args.encoding)
            chunks.append(data)
            size += len(data)
    text = b"".join(chunks[:args.lines]) if args.lines else b"".join(chunks)[:target]
    with open(args.output, "wb") as out:
        out.write(text)


if __name__ == "__main__":
    main()
