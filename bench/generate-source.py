#!/usr/bin/env python3
"""Writes a deterministic C++ source of a given size that looks like a
pupil's code: functions, loops and output lines, with Russian comments and
strings (about 30 % of the bytes are Cyrillic letters in CP866), lines of
varied length, CR LF line ends.

    bench/generate-source.py SIZE_MB OUTPUT [--encoding cp866|cp1251|utf-8] [--lines N]

With --lines the text has exactly N lines instead of SIZE_MB megabytes.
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("size_mb", type=float)
    parser.add_argument("output")
    parser.add_argument("--encoding", default="cp866")
    parser.add_argument("--lines", type=int, default=0)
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
        for line in function(rng, number):
            data = (line + "\r\n").encode(args.encoding)
            chunks.append(data)
            size += len(data)
    text = b"".join(chunks[:args.lines]) if args.lines else b"".join(chunks)[:target]
    with open(args.output, "wb") as out:
        out.write(text)


if __name__ == "__main__":
    main()
