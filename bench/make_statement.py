#!/usr/bin/env python3
"""Writes an invented Form 140 statement of any size for benchmarks.

  make_statement.py OUT --rows N [--challans C] [--mix typical|worst|clean] [--seed S]
                        [--one-pan-names N] [--identical N]

typical: about 5 % of rows carry a default or warning (short deduction, PAN error, late
deduction); worst: every row is a short deduction and a PAN error; clean: no defaults.
--one-pan-names N: the first N rows quote one PAN with N distinct names (adversarial for the
unrelated-names check); --identical N: the first N rows are identical.
"""
import argparse
import random

SECTIONS = [("1027", 10.0, "P"), ("1024", 2.0, "C"), ("1023", 1.0, "P"), ("1009", 10.0, "P")]
FIRST = ["ANAND", "BHAVNA", "CHETAN", "DEEPA", "GANESH", "HEMA", "KIRAN", "MEERA", "NITIN", "ROHINI",
         "SAGAR", "TANVI", "VIJAY", "YAMINI", "ARUN", "SUNITA"]
LAST = ["KULKARNI", "MEHTA", "JOSHI", "PATIL", "KADAM", "NAIK", "DESHPANDE", "GOKHALE", "RAO", "IYER",
        "SHARMA", "VERMA", "REDDY", "NAIR", "SHAH", "DAS"]
FIRMS = ["LOGISTICS", "SYSTEMS", "BUILDCON", "FOODS", "TRADERS", "INFRA", "AGENCIES", "MOTORS"]


def pan(i, kind):
    letters = "ABCDEFGHJKLMNPRSTUVWXYZ"
    a = letters[i % 23] + letters[(i // 23) % 23] + letters[(i // 529) % 23]
    return f"{a}{kind}{letters[(i // 7) % 23]}{i % 10000:04d}{letters[(i // 3) % 23]}"


def name(i, kind):
    if kind == "C":
        return f"{LAST[i % 16]} {FIRMS[(i // 16) % 8]} PVT LTD"
    return f"{FIRST[i % 16]} {FIRST[(i // 16) % 16]} {LAST[(i // 256) % 16]}"


def fields_line(count, values):
    f = [""] * count
    for k, v in values.items():
        f[k] = v
    return "^".join(f)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--rows", type=int, required=True)
    ap.add_argument("--challans", type=int, default=0)
    ap.add_argument("--mix", choices=["typical", "worst", "clean"], default="typical")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--one-pan-names", type=int, default=0)
    ap.add_argument("--identical", type=int, default=0)
    a = ap.parse_args()
    rng = random.Random(a.seed)
    challans = a.challans or max(1, a.rows // 500)
    per = [a.rows // challans + (1 if c < a.rows % challans else 0) for c in range(challans)]
    pans = max(1, a.rows // 20)
    n = 1
    out = open(a.out, "w", newline="")
    body = []
    batch_total = 0.0
    row = 0
    for c in range(challans):
        month = 4 + (c * 3 // challans)
        day = 5 + c % 20
        ded = f"{day:02d}{month:02d}2026"
        deposit = f"07{month + 1:02d}2026"
        rows = []
        tagged = 0.0
        for k in range(per[c]):
            sec, rate, kind = SECTIONS[row % 4]
            p = row % pans
            the_pan, the_name = pan(p, kind), name(p, kind)
            # The rows of one PAN differ in the rupees digits, so clean rows are never identical
            # and the report grows with the rows, not with their square.
            amount = float(rng.randrange(200, 4000) * 100 + (row // pans) % 100)
            tds = round(amount * rate / 100, 2)
            pay = ded
            ded_date = ded
            shown_rate = f"{rate:.4f}"
            if a.mix == "worst":
                the_pan = "PANNOTAVBL"
            elif a.mix == "typical" and rng.random() < 0.05:
                kind_of_default = rng.randrange(3)
                if kind_of_default == 0:
                    tds = round(tds / 2, 2)
                    shown_rate = f"{rate / 2:.4f}"
                elif kind_of_default == 1:
                    the_pan = "PANNOTAVBL"
                else:
                    pay = f"{max(1, day - 3):02d}{month - 1 if month > 4 else 4:02d}2026"
            if row < a.one_pan_names:
                the_pan, the_name = "ZQXPA1003M", f"RAM KUMAR {row}"
                amount = float(20000 + row)
                tds = round(amount * rate / 100, 2)
            if row < a.identical:
                the_pan, the_name, amount, tds = "ZQXPA1004N", "SAME PERSON", 100000.0, 10000.0
            tagged += tds
            rows.append({1: "DD", 2: "1", 3: str(c + 1), 4: str(k + 1), 5: "O", 7: the_pan, 8: the_name,
                         14: sec, 18: pay, 19: f"{amount:.2f}", 23: f"{tds:.2f}", 24: f"{tds:.2f}",
                         26: ded_date, 27: shown_rate})
            row += 1
        tax = round(tagged, 2)
        batch_total += tax
        body.append((30, {1: "CD", 2: "1", 3: str(c + 1), 4: str(per[c]), 5: "N", 7: f"{tax:.2f}",
                          8: "0.00", 9: "0.00", 10: "0.00", 11: f"{tax:.2f}", 12: "C", 14: "0510308",
                          16: f"{c + 1:05d}", 18: deposit, 20: f"{tax:.2f}", 21: f"{tax:.2f}", 22: "200"}))
        body.extend((45, r) for r in rows)
        if len(body) > 20000:
            pass
    out.write(f"{n}^" + fields_line(18, {1: "FH", 2: "NS1", 3: "R", 4: "31072026", 5: "1", 6: "D",
                                          7: "PNEK40217C", 8: "1", 9: "bench"})[1:] + "\n")
    n += 1
    out.write(f"{n}^" + fields_line(72, {1: "BH", 2: "1", 3: str(challans), 4: "140", 12: "PNEK40217C",
                                          14: "ZQXCA1201D", 15: "202728", 16: "202627", 17: "Q1",
                                          18: "BENCH DEDUCTOR LTD", 31: "K",
                                          46: f"{batch_total:.2f}"})[1:] + "\n")
    n += 1
    buf = []
    for count, values in body:
        buf.append(f"{n}^" + fields_line(count, values)[1:])
        n += 1
        if len(buf) >= 10000:
            out.write("\n".join(buf) + "\n")
            buf.clear()
    if buf:
        out.write("\n".join(buf) + "\n")
    out.close()


if __name__ == "__main__":
    main()
