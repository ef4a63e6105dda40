#!/usr/bin/env bash
# Checks that what debian/ says of the release agrees with the build: the
# changelog's newest version is the project's, it is signed by the one
# maintainer that debian/control names, and the metainfo's newest release
# is that version on that day.
#   debian_metadata.sh SOURCE_DIR PROJECT_VERSION METAINFO
set -euo pipefail
source_dir="$1"
version="$2"
metainfo="$3"
command -v dpkg-parsechangelog >/dev/null || { echo "skipped: needs dpkg-parsechangelog"; exit 77; }
changelog="$source_dir/debian/changelog"
field() { dpkg-parsechangelog -l "$changelog" -S "$1"; }

[ "$(field Version)" = "$version" ] ||
  { echo "debian/changelog is at $(field Version), the project at $version"; exit 1; }
maintainer="$(sed -n 's/^Maintainer: //p' "$source_dir/debian/control")"
[ -n "$maintainer" ] || { echo "debian/control names no maintainer"; exit 1; }
[ "$(field Maintainer)" = "$maintainer" ] ||
  { echo "debian/changelog is signed by $(field Maintainer), not $maintainer"; exit 1; }
day="$(date -u -d "$(field Date)" +%F)"
release="$(grep -m 1 -o '<release [^>]*>' "$metainfo")"
[ "$release" = "<release version=\"$version\" date=\"$day\"/>" ] ||
  { echo "the metainfo's newest release is $release, not $version of $day"; exit 1; }
echo "debian/ and the build agree on $version of $day by $maintainer"
