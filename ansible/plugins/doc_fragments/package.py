# What every module of the collection needs on the managed machine
# (module_utils/corvane_package.py).


class ModuleDocFragment(object):
    DOCUMENTATION = r'''
requirements:
  - The Python package C(corvane) on the managed machine, for the Python that
    runs the module (see C(ansible_python_interpreter)); without it the task
    fails with a message that says how to install it.
options: {}
'''
