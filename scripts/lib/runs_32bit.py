"""Says, by its exit code, whether this machine's kernel starts 32-bit x86 programs: it writes the smallest such
program, one that only exits with a code of its own, and runs it. Some kernels are built without them, and then
answer "Exec format error".

usage: runs_32bit.py
"""
import os
import struct
import subprocess
import sys
import tempfile

# The program loads itself whole at this address, and starts just past its two headers.
BASE = 0x08048000
ELF_HEADER_SIZE = 52
PROGRAM_HEADER_SIZE = 32
# What the program exits with, so that nothing else can pass for it having run.
ANSWER = 32
# mov eax, 1 (exit); mov ebx, ANSWER; int 0x80
CODE = bytes([0xB8, 1, 0, 0, 0, 0xBB, ANSWER, 0, 0, 0, 0xCD, 0x80])

ELF_CLASS_32, LITTLE_ENDIAN, ELF_VERSION = 1, 1, 1
EXECUTABLE, MACHINE_386 = 2, 3
LOADABLE, READ_AND_EXECUTE = 1, 5
PAGE = 0x1000


def program():
    size = ELF_HEADER_SIZE + PROGRAM_HEADER_SIZE + len(CODE)
    identity = b"\x7fELF" + bytes([ELF_CLASS_32, LITTLE_ENDIAN, ELF_VERSION]) + bytes(9)
    header = identity + struct.pack("<HHIIIIIHHHHHH", EXECUTABLE, MACHINE_386, ELF_VERSION,
                                    BASE + ELF_HEADER_SIZE + PROGRAM_HEADER_SIZE, ELF_HEADER_SIZE, 0, 0,
                                    ELF_HEADER_SIZE, PROGRAM_HEADER_SIZE, 1, 0, 0, 0)
    segment = struct.pack("<IIIIIIII", LOADABLE, 0, BASE, BASE, size, size, READ_AND_EXECUTE, PAGE)
    return header + segment + CODE


def main():
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "exit32")
        with open(path, "wb") as file:
            file.write(program())
        os.chmod(path, 0o700)
        try:
            return 0 if subprocess.call([path], stderr=subprocess.DEVNULL) == ANSWER else 1
        except OSError:
            return 1


if __name__ == "__main__":
    sys.exit(main())
