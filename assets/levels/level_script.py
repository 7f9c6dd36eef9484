"""What every world's make_levels.py shares: the number rounding and the JSON layout of the level files.

    sys.path.insert(0, os.path.dirname(HERE)); from level_script import dumps, r
"""
import json


def r(v):
    return round(v, 4)


def dumps(doc):
    """JSON with small objects and number lists kept on one line, so a pattern reads object by object."""
    def inline(v):
        return json.dumps(v, separators=(", ", ": "))

    def fmt(v, indent):
        pad = "  " * indent
        if isinstance(v, dict):
            if len(inline(v)) <= 100 and "children" not in v:
                return inline(v)
            items = [f'{pad}  "{k}": {fmt(x, indent + 1)}' for k, x in v.items()]
            return "{\n" + ",\n".join(items) + "\n" + pad + "}"
        if isinstance(v, list):
            if len(inline(v)) <= 100:
                return inline(v)
            return "[\n" + ",\n".join(pad + "  " + fmt(x, indent + 1) for x in v) + "\n" + pad + "]"
        return inline(v)

    return fmt(doc, 0)
