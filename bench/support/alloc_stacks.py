#!/usr/bin/env python3
"""Names the stacks a benchmark printed with PEEKSHOT_ALLOC_STACKS=1 (bench/support/AllocationCounter.h).

    PEEKSHOT_ALLOC_STACKS=1 ./build/release/bench/level_bench --benchmark_filter=FirstFrames 2>stacks.txt
    python3 bench/support/alloc_stacks.py build/release/bench/level_bench stacks.txt [frames-per-stack]
"""
import subprocess
import sys


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip())
        return 2
    binary, path = sys.argv[1], sys.argv[2]
    depth = int(sys.argv[3]) if len(sys.argv) > 3 else 8
    name = binary.rsplit("/", 1)[-1]
    stacks = []
    for line in open(path, encoding="utf-8", errors="replace"):
        if line.startswith("frame "):
            stacks.append((line.strip(), None))
            continue
        if not line.startswith("allocations: ") or " at " not in line:
            continue
        count, frames = line[len("allocations: "):].split(" at ", 1)
        own = [f.split("+", 1)[1] for f in frames.split() if f.startswith(name + "+")]
        stacks.append((count, own[:depth]))
    addresses = sorted({a for _, own in stacks if own for a in own})
    if not addresses:
        return 0
    out = subprocess.run(["addr2line", "-f", "-C", "-e", binary] + addresses, capture_output=True, text=True).stdout
    lines = out.splitlines()
    named = {}
    for i, a in enumerate(addresses):
        function, where = lines[2 * i], lines[2 * i + 1]
        named[a] = f"{function[:110]}  ({where.rsplit('/', 1)[-1]})"
    def counter_frame(a):
        return "operator new" in named[a] or "bench_support::Record" in named[a]

    for count, own in stacks:
        if own is not None:
            while own and counter_frame(own[0]):
                own = own[1:]
        if own is None:
            print(count)
            continue
        print(f"  {count} allocations:")
        for a in own:
            print("      " + named[a])
    return 0


if __name__ == "__main__":
    sys.exit(main())
