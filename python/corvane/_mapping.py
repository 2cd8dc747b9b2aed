"""Makes the extension's classes collections.abc.MutableMapping, with the
mixin methods of the ABC wherever the class does not define its own."""

from collections.abc import MutableMapping

# The ABC's methods built on the abstract ones that the classes define.
_MIXINS = ("popitem", "clear", "update", "setdefault", "__eq__")


def make_mutable_mapping(cls: type) -> None:
    for name in _MIXINS:
        if name not in vars(cls):
            setattr(cls, name, getattr(MutableMapping, name))
    # As for dict: a mapping compared by content is not hashable, and has no
    # order that reversed() could take.
    setattr(cls, "__hash__", None)
    setattr(cls, "__reversed__", None)
    MutableMapping.register(cls)
