#!/usr/bin/env python3
"""Makes the data tool's tables of readings (src/datatool/pinyin/readings/) from their
sources; see src/datatool/pinyin/readings/SOURCES.md for what each source is and its
licence.

    tools/pinyin/make_readings.py UNIHAN_READINGS PHRASES_JSON

UNIHAN_READINGS: Unihan_Readings.txt or .txt.bz2 (Debian: unicode-data,
/usr/share/unicode/Unihan_Readings.txt.bz2).
PHRASES_JSON: complete.json of the npm package @pinyin-pro/data 1.3.1.

Writes characters.txt (each character's initial, from its customary reading,
kMandarin) and words.txt (every word with its cost for the segmenter, and its
initials where they differ from those of its characters one by one). The
words of tools/pinyin/own_words.txt are added, and win over the source's.
"""
import bz2
import json
import math
import os
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', '..', 'src', 'datatool', 'pinyin', 'readings')


def initial(syllable):
    """The first letter of a pinyin syllable, without its tone mark."""
    plain = unicodedata.normalize('NFD', syllable.strip().lower())
    for ch in plain:
        if 'a' <= ch <= 'z':
            return ch
    raise ValueError('no letter in %r' % syllable)


def read_characters(path):
    opener = bz2.open if path.endswith('.bz2') else open
    table = {}
    with opener(path, 'rt', encoding='utf-8') as f:
        for line in f:
            if line.startswith('#') or '\tkMandarin\t' not in line:
                continue
            code, _, value = line.rstrip('\n').split('\t')
            # The first value is the customary reading in mainland China.
            table[chr(int(code[2:], 16))] = initial(value.split()[0])
    return table


def read_own_words(path):
    words = {}
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            parts = line.split()
            if len(parts) != 2 or len(parts[1]) != len(parts[0]):
                sys.exit('%s:%d: want a word and its initials, one letter per character' % (path, number))
            words[parts[0]] = parts[1]
    return words


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    characters = read_characters(sys.argv[1])
    with open(sys.argv[2], encoding='utf-8') as f:
        phrases = json.load(f)
    own = read_own_words(os.path.join(HERE, 'own_words.txt'))

    total = sum(frequency for _, frequency in phrases.values())
    costs = {}
    readings = {}
    for word, (reading, frequency) in phrases.items():
        if not all(ch in characters for ch in word):
            continue  # the segmenter works on runs of Chinese characters only
        syllables = reading.split()
        if len(syllables) != len(word):
            continue
        costs[word] = -math.log(frequency / total)
        readings[word] = ''.join(initial(s) for s in syllables)
    rarest = max(costs.values())
    for word, initials in own.items():
        missing = [ch for ch in word if ch not in characters]
        if missing:
            sys.exit('own_words.txt: %s: no reading for %s' % (word, ''.join(missing)))
        # A word of one's own counts as a rare word of the source.
        costs.setdefault(word, rarest)
        readings[word] = initials

    os.makedirs(OUT, exist_ok=True)
    by_letter = {}
    for ch, letter in characters.items():
        by_letter.setdefault(letter, []).append(ch)
    with open(os.path.join(OUT, 'characters.txt'), 'w', encoding='utf-8', newline='\n') as f:
        f.write('# The initial of each character\'s customary reading (Unihan kMandarin):\n'
                '# a letter, a blank, the characters. Made by tools/pinyin/make_readings.py.\n')
        for letter in sorted(by_letter):
            f.write('%s %s\n' % (letter, ''.join(sorted(by_letter[letter]))))
    differ = 0
    with open(os.path.join(OUT, 'words.txt'), 'w', encoding='utf-8', newline='\n') as f:
        f.write('# word, cost (ten times -ln of its probability), and its initials where they\n'
                '# differ from those of its characters one by one. Made by\n'
                '# tools/pinyin/make_readings.py.\n')
        for word in sorted(costs):
            plain = ''.join(characters[ch] for ch in word)
            line = '%s %d' % (word, round(costs[word] * 10))
            if readings[word] != plain:
                line += ' ' + readings[word]
                differ += 1
            f.write(line + '\n')
    print('%d characters, %d words, %d of them read otherwise than their characters'
          % (len(characters), len(costs), differ))


if __name__ == '__main__':
    main()
