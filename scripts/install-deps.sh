#!/bin/sh
# Installs the Debian packages the build and the tests need, when any is missing.
# Printing goes through Qt's print support and libcups; the print queue tests start a
# scheduler of their own from cups-daemon (no system service is needed). The tests run a
# second time under a German locale (a comma as the decimal point), generated here.
set -eu
PACKAGES="cmake ninja-build g++ clang libclang-rt-14-dev pkg-config qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-liberation poppler-utils cups-daemon cups-client libcups2-dev libqt6printsupport6 libx11-dev libxcb1-dev locales xvfb openbox libxtst-dev"
TEST_LOCALE="de_DE.UTF-8"
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q </dev/null
    $SUDO apt-get install -y -q --no-install-recommends $missing </dev/null
fi

# "locale -a" lists "de_DE.utf8" for "de_DE.UTF-8".
locale_listed() {
    locale -a 2>/dev/null | sed 's/utf8$/UTF-8/' | grep -qx "$1"
}
if ! locale_listed "$TEST_LOCALE"; then
    echo "Generating the locale $TEST_LOCALE"
    # Enabled in /etc/locale.gen, so later runs of locale-gen keep it.
    if grep -q "^# *$TEST_LOCALE UTF-8" /etc/locale.gen 2>/dev/null; then
        $SUDO sed -i "s/^# *$TEST_LOCALE UTF-8/$TEST_LOCALE UTF-8/" /etc/locale.gen
    elif ! grep -q "^$TEST_LOCALE UTF-8" /etc/locale.gen 2>/dev/null; then
        echo "$TEST_LOCALE UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    fi
    $SUDO locale-gen
fi
