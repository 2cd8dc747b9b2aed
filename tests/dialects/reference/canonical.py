"""What the Python adapters share: printing a reading in the canonical form."""

import json
import sys


def print_reading(reading, refusals):
    """Prints reading(FILE) for the FILE of the command line, or {"error": MESSAGE}
    for one of refusals; answers the exit status, 1 for a refusal."""
    try:
        result, status = reading(sys.argv[1]), 0
    except refusals as error:
        result, status = {"error": str(error)}, 1
    json.dump(result, sys.stdout, ensure_ascii=False)
    print()
    return status
