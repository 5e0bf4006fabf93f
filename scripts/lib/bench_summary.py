#!/usr/bin/env python3
"""Reads the benchmark output and prints one table: benchmark, figure, goal, met or not.

A figure line reads "name: ... (goal <= 1.5x)" or "... (goal: at most 2x)"; a line may carry
several goals, each judged against the figure of its unit just before it. Lines
"bench: ... failed" become rows of their own.
"""
import re
import sys

GOAL = re.compile(r"goal:?\s*(<=|<|at most)\s*([0-9]+(?:\.[0-9]+)?)\s*(x|ms|MiB|MB|s)\b")
NUMBER = re.compile(r"([0-9]+(?:\.[0-9]+)?)\s*(x|ms|MiB|MB|s)\b")
RATIO = re.compile(r"ratio\s+([0-9]+(?:\.[0-9]+)?)x")


def figure_before(segment, unit):
    if unit == "x":
        ratio = RATIO.search(segment)
        if ratio:
            return float(ratio.group(1))
        found = [float(n) for n, u in NUMBER.findall(segment) if u == "x"]
        return found[0] if found else None
    found = [float(n) for n, u in NUMBER.findall(segment) if u == unit]
    return found[-1] if found else None


def rows(lines):
    for line in lines:
        line = line.strip()
        if line.startswith("bench: ") and "failed" in line:
            yield (line[len("bench: "):], "-", "-", "failed")
            continue
        name, colon, rest = line.partition(": ")
        if not colon or "goal" not in rest:
            continue
        start = 0
        for goal in GOAL.finditer(rest):
            op, limit, unit = goal.group(1), float(goal.group(2)), goal.group(3)
            value = figure_before(rest[start:goal.start()], unit)
            start = goal.end()
            shown = f"{op} {goal.group(2)}{'' if unit == 'x' else ' '}{unit}"
            if value is None:
                yield (name, "?", shown, "?")
                continue
            met = value < limit if op == "<" else value <= limit
            figure = f"{value:g}{'' if unit == 'x' else ' '}{unit}"
            yield (name, figure, shown, "met" if met else "not met")


def main():
    table = list(rows(open(sys.argv[1], encoding="utf-8", errors="replace")))
    header = ("benchmark", "figure", "goal", "met")
    widths = [max(len(r[i]) for r in [header, *table]) for i in range(4)]
    print()
    print("summary")
    for r in [header, tuple("-" * w for w in widths), *table]:
        print("  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip())


if __name__ == "__main__":
    main()
