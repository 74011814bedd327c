#!/usr/bin/env python3
"""Peak memory of `mvdata build` on a large CSV source (run by hand).

    bench/datatool_memory.py [MVDATA] [--megabytes N]

Writes an exam table of about N MB (default 200) into a temporary folder:
questions of 20 to 40 Chinese characters, one row in ten without initials
so that they are made from the text, and builds it with mvdata. Prints the
size, the time and the tool's peak resident memory (the goal: at most 256 MiB
for 200 MB). Linux or another system where getrusage reports ru_maxrss in KiB.
"""
import argparse
import os
import random
import resource
import subprocess
import sys
import tempfile
import time

WORDS = ('长城 银行 行走 音乐 快乐 重庆 重要 朝代 朝阳 调查 声调 传记 传说 投降 降落 省亲 '
         '节省 率领 效率 便宜 方便 参加 人参 弹琴 子弹 会计 开会 还是 还原 长江 成长 '
         '地方 得到 觉得 都城 首都 著名 关羽 诸葛亮 黄河 泰山 杭州 西湖 问题 考试 皇帝').split()


def write_source(path, megabytes, seed=1):
    rng = random.Random(seed)
    target = megabytes * 1000 * 1000
    written = 0
    rows = 0
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        f.write('ExamQuestion,ExamAnswer,exampy\n')
        while written < target:
            question = ''.join(rng.choice(WORDS) for _ in range(rng.randint(8, 16)))
            answer = rng.choice(WORDS)
            initials = '' if rows % 10 == 0 else 'x' * rng.randint(8, 20)
            line = '%s%d,%s,%s\n' % (question, rows, answer, initials)
            f.write(line)
            written += len(line.encode('utf-8'))
            rows += 1
    return rows, written


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('mvdata', nargs='?', default='src/mvdata')
    parser.add_argument('--megabytes', type=int, default=200)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, 'exam.csv')
        rows, size = write_source(source, args.megabytes)
        out = os.path.join(folder, 'info.mvd')
        start = time.monotonic()
        result = subprocess.run([args.mvdata, 'build', '', source, '', out],
                                stderr=subprocess.PIPE, text=True)
        seconds = time.monotonic() - start
        peak_kib = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
        if result.returncode != 0:
            sys.exit('mvdata failed (%d): %s' % (result.returncode, result.stderr.strip()))
        peak = peak_kib / 1024
        print('source: %.1f MB, %d rows; database: %.1f MB' % (size / 1e6, rows, os.path.getsize(out) / 1e6))
        print('build: %.1f s; peak memory: %.1f MiB (goal: at most 256 MiB for 200 MB)' % (seconds, peak))


if __name__ == '__main__':
    main()
