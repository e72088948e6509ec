#!/usr/bin/env bash
# Installs the build tree with cmake --install into a temporary folder, as a user would, and
# checks the host suite folder it lays out: every file in its place, the configuration for its
# owner alone, both programs answering --version, the batch command working there for the demo
# informant, and a second install keeping the user's configuration and database. With
# "package", also makes the .tar.gz and the .deb with cpack and checks what they hold.
#
# Usage: check-installation.sh <build tree> [package]
set -euo pipefail
build=$1
packages=${2:-}
work=$(mktemp -d /tmp/sorteval-install.XXXXXX)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# The files of an installed host suite folder, and what they must be.
check_folder() {
    local dir=$1 name
    for name in Sorteval/dalmor Sorteval/dalmor-lote; do
        [ -x "$dir/$name" ] || fail "$dir/$name is not an executable"
    done
    for name in Sorteval/QB010000.MDB Sorteval/reporteerrores.rpt Sorteval/Obligados.Rpt \
        Sorteval/Comisiones.Rpt Sorteval/Resumen.Rpt Sorteval/F0839.Rpt Sorteval/ayuda-3.html \
        Sorteval/ayuda-14.html corvana.mdb share/man/man1/dalmor-lote.1 \
        share/man/es/man1/dalmor-lote.1; do
        [ -s "$dir/$name" ] || fail "$dir/$name is missing"
    done
    [ "$(stat -c %a "$dir/Sorteval/Dalmor.ini")" = 600 ] ||
        fail "Dalmor.ini has mode $(stat -c %a "$dir/Sorteval/Dalmor.ini"), not 600"
    [ ! -e "$dir/Sorteval/DALMOR.MDB" ] || fail "$dir holds a DALMOR.MDB it was not given"
    local program
    for program in dalmor dalmor-lote; do
        [ "$("$dir/Sorteval/$program" --version)" = "Sorteval 1.0.0" ] ||
            fail "$program --version does not say Sorteval 1.0.0"
    done
}

prefix=$work/Quibel
cmake --install "$build" --prefix "$prefix" >/dev/null
check_folder "$prefix"

# The batch command starts there for the demo informant: configuration, host lookups, the
# database made at the first start, and its backup.
mkdir "$work/copias"
backup=$("$prefix/Sorteval/dalmor-lote" respaldar --cuit 30-71234567-1 "$work/copias")
[ -s "$backup" ] || fail "respaldar wrote no backup: $backup"
[ -s "$prefix/Sorteval/DALMOR.MDB" ] || fail "the first start made no DALMOR.MDB"

# A second install over the first keeps what is the user's.
echo "# cambiada por su dueño" >>"$prefix/Sorteval/Dalmor.ini"
ini=$(sha256sum <"$prefix/Sorteval/Dalmor.ini")
database=$(sha256sum <"$prefix/Sorteval/DALMOR.MDB")
cmake --install "$build" --prefix "$prefix" >/dev/null
[ "$(sha256sum <"$prefix/Sorteval/Dalmor.ini")" = "$ini" ] || fail "the install replaced Dalmor.ini"
[ "$(sha256sum <"$prefix/Sorteval/DALMOR.MDB")" = "$database" ] ||
    fail "the install replaced DALMOR.MDB"

[ "$packages" = package ] || exit 0

cpack --config "$build/CPackConfig.cmake" -B "$work/packages" >/dev/null
archive=$(ls "$work"/packages/sorteval-1.0.0-*.tar.gz)
deb=$work/packages/sorteval_1.0.0_$(dpkg --print-architecture).deb
[ -s "$deb" ] || fail "cpack made no $deb"

mkdir "$work/archive"
tar -xzf "$archive" -C "$work/archive"
check_folder "$(ls -d "$work"/archive/sorteval-1.0.0-*)"

# The .deb: its folder under /opt/Quibel, the configuration and the host database conffiles
# (dpkg replaces any other file it ships on every upgrade, and one no package owned on the first
# install), the libraries and what the program reads among its dependencies.
dpkg-deb -x "$deb" "$work/deb"
check_folder "$work/deb/opt/Quibel"
conffiles=$(dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles)
for kept in /opt/Quibel/Sorteval/Dalmor.ini /opt/Quibel/corvana.mdb; do
    grep -qx "$kept" <<<"$conffiles" || fail "$kept is not a conffile of the .deb"
done
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsqlcipher libqt6widgets6 qt6-translations-l10n fonts-dejavu-core; do
    [[ $depends == *"$needed"* ]] || fail "the .deb does not depend on $needed: $depends"
done
echo "installation and packages checked"
