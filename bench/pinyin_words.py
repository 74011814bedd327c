#!/usr/bin/env python3
"""How many words of a list the data tool gives wrong initials (run by hand).

    bench/pinyin_words.py [MVDATA] [LIST.tsv] [--show N]

LIST.tsv (default bench/pinyin/heldout_words.tsv): word, initials, reading,
tab-separated; lines starting with # are notes. Each word goes through
`mvdata initials`; the script prints the share of words whose initials
differ, and the first N of them (default 20).
"""
import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('mvdata', nargs='?', default='src/mvdata')
    parser.add_argument('list', nargs='?', default=os.path.join(HERE, 'pinyin', 'heldout_words.tsv'))
    parser.add_argument('--show', type=int, default=20)
    args = parser.parse_args()
    rows = []
    with open(args.list, encoding='utf-8') as f:
        for line in f:
            if line.startswith('#') or not line.strip():
                continue
            word, initials, reading = line.rstrip('\n').split('\t')
            rows.append((word, initials, reading))
    result = subprocess.run([args.mvdata, 'initials'], input=''.join(w + '\n' for w, _, _ in rows),
                            capture_output=True, text=True, encoding='utf-8')
    if result.returncode != 0:
        sys.exit('mvdata failed: ' + result.stderr.strip())
    got = result.stdout.split('\n')[:len(rows)]
    wrong = [(w, i, r, g) for (w, i, r), g in zip(rows, got) if g != i]
    print('%s: %d of %d words wrong (%.2f%%)' % (os.path.basename(args.list), len(wrong), len(rows),
                                                100.0 * len(wrong) / len(rows)))
    for word, initials, reading, mine in wrong[:args.show]:
        print('  %s  %s (%s), tool: %s' % (word, initials, reading, mine))


if __name__ == '__main__':
    main()
