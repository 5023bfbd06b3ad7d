#!/usr/bin/env bash
# Makes both packages from this build tree with cpack, as "tools/dev package"
# does from its Release tree, and checks what a Debian user gets: the client's
# exact files, owners and modes, the fields apt reads, a timer unit that starts
# the packaged program, and a service package that holds every file of the
# service and nothing a run left in the tree.
#   debs_hold_their_files.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
export LC_ALL=C
build=$1 source=$2 version=$3
work=$(mktemp -d "$build/debs-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { printf '%s\n' "$@" >&2; failures=$((failures + 1)); }

cpack --config "$build/CPackConfig.cmake" -B "$work" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip \
  >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; exit 1; }
client=$work/quorvel_${version}_$(dpkg --print-architecture).deb
service=$work/quorvel-service_${version}_all.deb
[[ -f $client && -f $service ]] || { ls "$work" >&2; exit 1; }

# "MODE OWNER PATH" of every entry but the folders; links end "-> TARGET".
entries() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ { $3 = $4 = $5 = ""; print }' | tr -s ' ' | sort -k3; }

expected="-rwxr-xr-x root/root ./usr/bin/quorvel
-rw-r--r-- root/root ./usr/lib/systemd/user/quorvel-run.service
-rw-r--r-- root/root ./usr/lib/systemd/user/quorvel-run.timer
-rw-r--r-- root/root ./usr/share/applications/org.quorvel.Quorvel.desktop
-rw-r--r-- root/root ./usr/share/bash-completion/completions/quorvel
-rw-r--r-- root/root ./usr/share/doc/quorvel/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/quorvel/copyright
-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/apps/org.quorvel.Quorvel.svg
-rw-r--r-- root/root ./usr/share/man/man1/quorvel.1.gz
-rw-r--r-- root/root ./usr/share/metainfo/org.quorvel.Quorvel.metainfo.xml"
diff -u <(echo "$expected") <(entries "$client") >"$work/client.diff" ||
  fail "quorvel's files (- expected, + packaged):" "$(cat "$work/client.diff")"

# Rows: package, field, a text the field must hold.
while read -r deb field wanted; do
  value=$(dpkg-deb -f "$deb" "$field")
  [[ $value == *"$wanted"* ]] || fail "$(basename "$deb") $field is [$value]; it should hold [$wanted]"
done <<EOF
$client Architecture $(dpkg --print-architecture)
$client Depends libqt6widgets6
$client Depends libqt6keychain1
$client Depends libcurl4
$client Depends libzip4
$client Recommends gnome-keyring | kwalletmanager
$service Package quorvel-service
$service Architecture all
$service Depends php-cli
EOF

dpkg-deb -x "$client" "$work/client"
grep -q '^ExecStart=/usr/bin/quorvel --run-all ' "$work/client/usr/lib/systemd/user/quorvel-run.service" ||
  fail "quorvel-run.service does not start /usr/bin/quorvel"

share=./usr/share/quorvel-service
service_entries=$(entries "$service")
for entry in "-rwxr-xr-x root/root $share/add-user" "-rwxr-xr-x root/root $share/run" \
  "-rwxr-xr-x root/root $share/simulate" "lrwxrwxrwx root/root $share/data -> /var/lib/quorvel-service" \
  "-rw-r--r-- root/root ./usr/share/doc/quorvel-service/copyright"; do
  grep -qxF -- "$entry" <<<"$service_entries" || fail "quorvel-service lacks: $entry"
done
while read -r file; do
  grep -q " $share/$file\$" <<<"$service_entries" || fail "quorvel-service lacks $share/$file"
done < <(cd "$source/server" && find router.php lib www ftp deploy -type f ! -name '*.pyc' 2>/dev/null || true)
stray=$(awk -v data="$share/data/" '$3 !~ /^\.\/usr\/share\/(doc\/)?quorvel-service\// ||
  /__pycache__|\.pyc$|\/\.git/ || index($3, data) == 1' <<<"$service_entries")
[[ -z $stray ]] || fail "quorvel-service holds what it should not: $stray"

((failures == 0)) || exit 1
echo "quorvel and quorvel-service hold their files"
