#!/usr/bin/env python3
"""Runs palimp_bench and prints the edit control's speed table as ratios.

Every ratio is taken inside one run: the time of an operation divided by one memcpy of the text's
UTF-16 bytes, or by the plain EDIT control, each the median of interleaved repetitions.

    bench/ratios.py build/release/bench/palimp_bench [--repetitions N]
"""
import argparse
import json
import subprocess
import sys

FILTER = ("TypeCharacter|TypeAt|UndoRedoStep/(1048576|10485760)|PasteAndUndo|Memcpy|HeapBytes|"
          "BackspaceInRow|TypeOverWord")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--repetitions", type=int, default=5)
    args = parser.parse_args()
    out = subprocess.run(
        [args.binary, f"--benchmark_filter={FILTER}",
         f"--benchmark_repetitions={args.repetitions}",
         "--benchmark_enable_random_interleaving=true",
         "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    runs = json.loads(out)["benchmarks"]
    median = {}
    counters = {}
    for run in runs:
        if run.get("aggregate_name") != "median":
            continue
        name = run["run_name"]
        median[name] = run["real_time"] * {"ns": 1, "us": 1e3, "ms": 1e6}[run["time_unit"]]
        if "bytes_per_command" in run:
            counters[name] = run["bytes_per_command"]

    def t(name):
        return median[name]

    kb = 1024
    step1 = t("BM_UndoRedoStep/1048576") / 2
    step10 = t("BM_UndoRedoStep/10485760") / 2
    rows = [
        ("1", "type at the end of one 100 KB line, CPalimp ÷ memcpy",
         t("BM_TypeAtLongLineEnd_Palimp") / t(f"BM_MemcpyText/{100 * kb}"), "≤ 5",
         f"plain EDIT {t('BM_TypeAtLongLineEnd_PlainEdit') / t(f'BM_MemcpyText/{100 * kb}'):.1f}"),
        ("1w", "the same, the line wrapped: at its end / at its start ÷ memcpy",
         t("BM_TypeAtWrappedParagraphEnd_Palimp") / t(f"BM_MemcpyText/{100 * kb}"), "≤ 5",
         f"at its start {t('BM_TypeAtWrappedParagraphStart_Palimp') / t(f'BM_MemcpyText/{100 * kb}'):.1f}"),
        ("2", "type at the end of 10 KB, single-line CPalimp ÷ memcpy",
         t("BM_TypeAtSingleLineEnd_Palimp") / t(f"BM_MemcpyText/{10 * kb}"), "≤ 5",
         f"plain EDIT {t('BM_TypeAtSingleLineEnd_PlainEdit') / t(f'BM_MemcpyText/{10 * kb}'):.1f}"),
        ("3", "one undo or redo step on 1 MB ÷ memcpy", step1 / t(f"BM_MemcpyText/{kb * kb}"),
         "≤ 2.5", ""),
        ("4", "type in the middle of 10 KB, CPalimp ÷ plain EDIT",
         t("BM_TypeCharacter_Palimp") / t("BM_TypeCharacter_PlainEdit"), "≤ 1.1", ""),
        ("5", "paste 1 MB and undo it ÷ memcpy",
         t(f"BM_PasteAndUndo/{kb * kb}") / t(f"BM_MemcpyText/{kb * kb}"), "≤ 30", ""),
        ("6", "one step on 10 MB ÷ one step on 1 MB", step10 / step1, "≤ 10.5",
         f"memcpy {t(f'BM_MemcpyText/{10 * kb * kb}') / t(f'BM_MemcpyText/{kb * kb}'):.1f}"),
        ("7", "heap per recorded one-character command (bytes)",
         counters.get("BM_HeapBytesPerCommand/iterations:1", float("nan")), "≤ 48", ""),
        ("8", "Backspace inside a row in the middle of 1 MB, CPalimp ÷ plain EDIT",
         t(f"BM_BackspaceInRow_Palimp/{kb * kb}") / t(f"BM_BackspaceInRow_PlainEdit/{kb * kb}"),
         "—", f"CPalimp ÷ memcpy {t(f'BM_BackspaceInRow_Palimp/{kb * kb}') / t(f'BM_MemcpyText/{kb * kb}'):.2f}"),
        ("9", "the same in 10 MB, CPalimp ÷ plain EDIT",
         t(f"BM_BackspaceInRow_Palimp/{10 * kb * kb}")
         / t(f"BM_BackspaceInRow_PlainEdit/{10 * kb * kb}"),
         "—", f"CPalimp ÷ memcpy {t(f'BM_BackspaceInRow_Palimp/{10 * kb * kb}') / t(f'BM_MemcpyText/{10 * kb * kb}'):.2f}"),
        ("10", "type one character over a selected word in the middle of 1 MB, CPalimp ÷ plain EDIT",
         t(f"BM_TypeOverWord_Palimp/{kb * kb}") / t(f"BM_TypeOverWord_PlainEdit/{kb * kb}"),
         "—", f"CPalimp ÷ memcpy {t(f'BM_TypeOverWord_Palimp/{kb * kb}') / t(f'BM_MemcpyText/{kb * kb}'):.2f}"),
    ]
    print("| # | workload | measured | goal | for comparison |")
    print("|---|---|---|---|---|")
    for number, what, value, goal, note in rows:
        print(f"| {number} | {what} | {value:.2f} | {goal} | {note} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
