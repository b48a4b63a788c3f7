"""What opening a map costs in a plain script: read the file, parse the JSON,
decode the background's Base64 and parse the object list, all with Python's
standard library.  Prints the seconds this took and the peak resident set
above the interpreter's before the work, in bytes."""

import base64
import json
import sys
import time


def resident_bytes(field):
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith(field):
                return int(line.split()[1]) * 1024
    return 0


def main(path):
    idle = resident_bytes("VmRSS:")
    with open("/proc/self/clear_refs", "w") as refs:
        refs.write("5")
    start = time.perf_counter()
    with open(path, "rb") as file:
        text = file.read()
    the_map = json.loads(text)
    del text
    picture = base64.b64decode(the_map.pop("background"))
    objects = json.loads(the_map["objects"])
    elapsed = time.perf_counter() - start
    peak = resident_bytes("VmHWM:")
    if not picture or len(objects) == 0:
        sys.exit("the map did not read")
    print(f"{elapsed:.6f} {peak - idle}")


if __name__ == "__main__":
    main(sys.argv[1])
