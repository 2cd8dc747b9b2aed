"""The real files of the corpus: per dialect, the files that Debian's packages
install (scripts/setup installs every package named here), each read in the
dialect by the dialect's program and by corvane. A file belongs to a dialect
where its own program reads so (php.ini to php) and also where another
dialect's program reads it without refusing it, since such a reading differs
in every rule the dialects differ in.
"""

import glob
import subprocess

# dialect: [(package, glob of the files it brings), ...], the package as
# scripts/setup names it (the files may come with a package it depends on).
CORPUS = {
    "python": [
        ("ansible", "/usr/lib/python3/dist-packages/ansible_collections/*/*/tox.ini"),
        ("ansible", "/usr/lib/python3/dist-packages/ansible_collections/*/*/setup.cfg"),
        ("ansible", "/usr/lib/python3/dist-packages/ansible_collections/*/*/mypy.ini"),
        ("ansible", "/usr/lib/python3/dist-packages/ansible_collections/*/*/pytest.ini"),
        ("ansible-core", "/usr/lib/python3/dist-packages/ansible_test/_data/ansible.cfg"),
        ("ansible-core", "/usr/lib/python3/dist-packages/ansible_test/_data/pytest/config/*.ini"),
        ("ansible-core", "/usr/lib/python3/dist-packages/ansible_test/_util/controller/sanity/*/*.ini"),
        ("ansible-core",
         "/usr/lib/python3/dist-packages/ansible_test/_util/controller/sanity/pylint/config/*.cfg"),
        ("python3", "/usr/share/applications/python3*.desktop"),
        ("wine", "/usr/share/wine/applications/wine.desktop"),
        ("samba-common", "/usr/share/samba/smb.conf"),
        ("php-cli", "/usr/lib/php/*/php.ini-*"),
    ],
    "php": [
        ("php-cli", "/usr/lib/php/*/php.ini-*"),
        ("php-cli", "/etc/php/*/cli/php.ini"),
    ],
    "mysql": [
        ("mariadb-client-core", "/etc/mysql/mariadb.cnf"),
        ("mariadb-client-core", "/etc/mysql/my.cnf.fallback"),
        ("mariadb-client-core", "/etc/mysql/conf.d/*.cnf"),
        ("samba-common", "/usr/share/samba/smb.conf"),
        ("php-cli", "/usr/lib/php/*/php.ini-development"),
    ],
}


def installed(package):
    run = subprocess.run(["dpkg-query", "-W", "-f=${Status}", package], capture_output=True, text=True)
    return "install ok installed" in run.stdout


def entries():
    """(dialect, package, pattern, paths) for every line of CORPUS."""
    return [(dialect, package, pattern, sorted(glob.glob(pattern)))
            for dialect, lines in CORPUS.items() for package, pattern in lines]
