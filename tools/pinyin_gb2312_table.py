#!/usr/bin/env python3
"""Derives the syllable table of the pinyin converter and writes it as C++.

The first level of GB2312 (codes 0xB0A1..0xD7F9) lists its 3755 characters sorted by pinyin, so each
syllable owns one run of codes. This script reads every character's Mandarin reading from ICU's
Han-Latin transliterator (the `uconv` tool of icu-devtools), then finds the split of the level into
runs, in syllable order, that disagrees with the fewest readings (characters with several readings
are filed under one of them). Where two splits tie, or ICU's everyday reading is not the one the
level files a character under, RESOLVED fixes the boundary; each entry says why.

Usage: tools/pinyin_gb2312_table.py > framework/utility/PinyinCodeCollections.cpp
Python standard library plus `uconv`; run by hand when the syllable list changes.
"""

import subprocess
import sys
import unicodedata

SYLLABLES = """
a ai an ang ao ba bai ban bang bao bei ben beng bi bian biao bie bin bing bo bu ca cai can cang cao ce
ceng cha chai chan chang chao che chen cheng chi chong chou chu chuai chuan chuang chui chun chuo ci
cong cou cu cuan cui cun cuo da dai dan dang dao de deng di dian diao die ding diu dong dou du duan dui
dun duo e en er fa fan fang fei fen feng fo fou fu ga gai gan gang gao ge gei gen geng gong gou gu gua
guai guan guang gui gun guo ha hai han hang hao he hei hen heng hong hou hu hua huai huan huang hui hun
huo ji jia jian jiang jiao jie jin jing jiong jiu ju juan jue jun ka kai kan kang kao ke ken keng kong
kou ku kua kuai kuan kuang kui kun kuo la lai lan lang lao le lei leng li lia lian liang liao lie lin
ling liu long lou lu lv luan lue lun luo ma mai man mang mao me mei men meng mi mian miao mie min ming
miu mo mou mu na nai nan nang nao ne nei nen neng ni nian niang niao nie nin ning niu nong nu nv nuan
nue nuo o ou pa pai pan pang pao pei pen peng pi pian piao pie pin ping po pu qi qia qian qiang qiao qie
qin qing qiong qiu qu quan que qun ran rang rao re ren reng ri rong rou ru ruan rui run ruo sa sai san
sang sao se sen seng sha shai shan shang shao she shen sheng shi shou shu shua shuai shuan shuang shui
shun shuo si song sou su suan sui sun suo ta tai tan tang tao te teng ti tian tiao tie ting tong tou tu
tuan tui tun tuo wa wai wan wang wei wen weng wo wu xi xia xian xiang xiao xie xin xing xiong xiu xu
xuan xue xun ya yan yang yao ye yi yin ying yo yong you yu yuan yue yun za zai zan zang zao ze zei zen
zeng zha zhai zhan zhang zhao zhe zhen zheng zhi zhong zhou zhu zhua zhuai zhuan zhuang zhui zhun zhuo
zi zong zou zu zuan zui zun zuo
""".split()

# Boundaries the readings alone leave open or get wrong: syllable -> first code of its run.
RESOLVED = {
    "bu": 0xB2B6,  # 捕 bǔ opens the run; it has no reading in bo
    "du": 0xB6BC,  # 都 is filed as dū (after 痘 dòu, a dou run cannot go on with a first tone)
    "kai": 0xBFAA,  # 咯 is filed as kǎ, with 卡
    "le": 0xC0D5,  # 勒 is filed as lè, before 乐
    "pu": 0xC6CB,  # 剖 pōu has no syllable of its own here and stays in po
    "shui": 0xCBAD,  # 谁 is filed as shuí
    "zhuai": 0xD7A7,  # 爪 is filed as zhuǎ, with 抓
    "zhui": 0xD7B5,  # 椎 is filed as zhuī
}

# Fixed points the result must keep.
EXPECTED = {0xB0A1: "a", 0xB0A3: "ai", 0xC2BF: "lv", 0xC2D3: "lue", 0xC5AE: "nv", 0xC5B0: "nue",
            0xC5B6: "o", 0xCEC1: "wen", 0xD6D0: "zhong", 0xD7F2: "zuo"}


def level_one():
    codes = []
    for high in range(0xB0, 0xD8):
        for low in range(0xA1, 0xFF):
            if high == 0xD7 and low > 0xF9:
                break
            codes.append(high << 8 | low)
    return codes


def plain_syllable(reading):
    """Lower-case letters without tone marks; ü as v, but ue where it stands before e."""
    letters = ""
    for ch in unicodedata.normalize("NFD", reading.lower()):
        if ch == "\u0308":
            letters += ch
        elif not unicodedata.combining(ch):
            letters += ch
    letters = unicodedata.normalize("NFC", letters)
    return letters.replace("üe", "ue").replace("ü", "v")


def readings(codes):
    text = "\n".join(bytes([c >> 8, c & 0xFF]).decode("gb2312") for c in codes) + "\n"
    out = subprocess.run(["uconv", "-f", "utf-8", "-t", "utf-8", "-x", "Han-Latin"], input=text.encode(),
                         capture_output=True, check=True).stdout.decode()
    return [plain_syllable(line.strip()) for line in out.splitlines()]


def split_runs(said, prefer_late):
    """First index of each syllable's run, in a split with the fewest disagreeing readings."""
    count = len(SYLLABLES)
    inf = len(said) + 1
    best = [inf] * count
    best[0] = 0 if said[0] == SYLLABLES[0] else 1
    moved = []
    for i in range(1, len(said)):
        row = [False] * count
        nxt = [inf] * count
        for j in range(count):
            stay = best[j]
            move = best[j - 1] if j else inf
            row[j] = move < stay or (prefer_late and move == stay)
            nxt[j] = (move if row[j] else stay) + (0 if said[i] == SYLLABLES[j] else 1)
        moved.append(row)
        best = nxt
    starts = [0] * count
    j = count - 1
    for i in range(len(said) - 1, 0, -1):
        if moved[i - 1][j]:
            starts[j] = i
            j -= 1
    assert j == 0
    return starts


def main():
    assert len(SYLLABLES) == 396 and len(set(SYLLABLES)) == 396
    codes = level_one()
    said = readings(codes)
    early = split_runs(said, prefer_late=False)
    late = split_runs(said, prefer_late=True)
    table = []
    for j, syllable in enumerate(SYLLABLES):
        if syllable in RESOLVED:
            code = RESOLVED[syllable]
        elif early[j] == late[j]:
            code = codes[early[j]]
        else:
            sys.exit(f"run of {syllable} may start at {codes[early[j]]:X} or {codes[late[j]]:X}")
        table.append((code, syllable))
    assert all(a[0] < b[0] for a, b in zip(table, table[1:]))
    assert all(dict((c, s) for c, s in table).get(c) == s for c, s in EXPECTED.items())

    rows = [f'    {{{code - 0x10000}, "{syllable}"}},' for code, syllable in table]
    print("// Generated by tools/pinyin_gb2312_table.py from ICU's Han-Latin readings of the first level of")
    print("// GB2312; do not edit. Key: the GB2312 code of a syllable's first character minus 65536.")
    print()
    print('#include "framework/utility/ChineseToPinYinUtility.h"')
    print()
    print("namespace CorvaFramework")
    print("{")
    print()
    print("namespace")
    print("{")
    print("// clang-format off")
    print("constexpr ChineseToPinYinUtility::CodeEntry kCodeCollections[] = {")
    print("\n".join(rows))
    print("};")
    print("// clang-format on")
    print("} // namespace")
    print()
    print("std::span<const ChineseToPinYinUtility::CodeEntry> ChineseToPinYinUtility::CodeCollections() noexcept")
    print("{")
    print("    return kCodeCollections;")
    print("}")
    print()
    print("} // namespace CorvaFramework")


if __name__ == "__main__":
    main()
