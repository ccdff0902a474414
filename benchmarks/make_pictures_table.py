"""Makes the benchmark's table of pictures: pictures(id, picture), a bitmap file in each row.
usage: make_pictures_table.py FILE ROWS
Row i holds picture i mod 4,000 of a row of 4,000 different ones, each of 64 by 48 pixels in 24 bits, so that a
report of the table shows as many different pictures as a workbook can hold, and no more.
"""
import sqlite3
import struct
import sys

DIFFERENT = 4000
WIDTH, HEIGHT = 64, 48


def bitmap(number):
    stride = (WIDTH * 3 + 3) // 4 * 4
    # Each picture's number in its first pixels, and a pattern of its own over the rest.
    line = bytes((number * 7 + at) % 256 for at in range(stride))
    bits = struct.pack("<I", number) + line[4:] + line * (HEIGHT - 1)
    information = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(bits), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(information) + len(bits), 0, 0, 14 + len(information))
    return head + information + bits


def main(path, count):
    connection = sqlite3.connect(path)
    connection.executescript("""
        DROP TABLE IF EXISTS pictures;
        CREATE TABLE pictures(id INTEGER, picture BLOB);
    """)
    pictures = [bitmap(number) for number in range(min(count, DIFFERENT))]
    connection.executemany("INSERT INTO pictures VALUES (?, ?)",
                           ((id, pictures[id % DIFFERENT]) for id in range(count)))
    connection.commit()
    connection.close()


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]))
