#!/usr/bin/env bash
# Unpacks Debian source packages into FOLDER/PACKAGE, unless they are there already. NAME.deb stands
# for a binary package that is needed but must not be installed, since it would start a service.
# Usage: fetch_sources.sh FOLDER PACKAGE...
#
# It uses a private list of sources and a private state folder, so it needs no root and leaves the
# machine's own apt as it is.
set -euo pipefail

mkdir -p "$1"
folder=$(realpath "$1")
shift

missing=()
for package; do
  [[ -d $folder/$package ]] || missing+=("$package")
done
((${#missing[@]})) || exit 0
echo "==> Fetching ${missing[*]}"

work=$(mktemp -d "$folder/apt.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"/{lists/partial,cache,none}
apt=(apt-get -qq -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache"
  -o APT::Sandbox::User="$(id -un)" -o Acquire::Retries=3)

# The machine's own mirror and main suite: the security suite's sources may be missing there.
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
# shellcheck disable=SC2016
mirror=$(apt-get indextargets --no-release-info --format '$(REPO_URI)' \
  "Release: $suite" 'Component: main' | sed -n 1p)
[[ -n $mirror ]] || { echo "apt has no source for $suite/main" >&2 && exit 1; }
for kind in deb deb-src; do
  echo "$kind [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main"
done >"$work/sources.list"
apt+=(-o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts="$work/none")

"${apt[@]}" update
for package in "${missing[@]}"; do
  mkdir "$work/$package"
  cd "$work/$package"
  if [[ $package == *.deb ]]; then
    "${apt[@]}" download "${package%.deb}/$suite" >/dev/null
    dpkg-deb -x ./*.deb tree
  else
    "${apt[@]}" source --download-only "$package" >/dev/null
    dpkg-source -q --no-check -x ./*.dsc tree >/dev/null
  fi
  mv tree "$folder/$package"
done
