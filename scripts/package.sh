#!/usr/bin/env bash
# Release artefacts. Builds the plug-in and scorchwire-render in Release (build-release/, with
# Debian's hardening flags; the debug information is split off into build-release/debug/) and
# writes into out/:
#   scorchwire_<version>_amd64.deb             the Debian package (VST 3 and LV2), checked by lintian
#   Scorchwire-<version>-linux-x86_64.tar.gz   the portable archive, with its install script
# Prints the module's size and the libraries that the module and the tool link.
#   scripts/package.sh          build the artefacts
#   scripts/package.sh --test   then run the packaging tests (build/) on them
set -euo pipefail
cd "$(dirname "$0")/.."

run_tests=0
case "${1:-}" in
  --test) run_tests=1 ;;
  "") ;;
  *) echo "usage: scripts/package.sh [--test]" >&2; exit 2 ;;
esac

scripts/setup.sh
# dpkg-dev: dpkg-buildflags and dpkg-shlibdeps; binutils: objcopy, strip, readelf.
scripts/install-packages.sh dpkg-dev binutils lintian

release=build-release
out=out
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { dpkg-buildflags --get "$1"; }
cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX=/usr -DSCORCHWIRE_SYSTEM_INSTALL=ON \
  -DCMAKE_C_FLAGS="$(flags CFLAGS) $(flags CPPFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(flags CXXFLAGS) $(flags CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
cmake --build "$release" -j2 --target Scorchwire scorchwire_lv2_bundle scorchwire-render
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$release/CMakeCache.txt")

# ---- The package's file tree, installed as root would install it -----------------------------
# Laid out as dpkg-shlibdeps expects: debian/control beside the tree debian/<package>.
package_work=$PWD/$release/debian-package
stage=$package_work/debian/scorchwire
rm -rf "$package_work"
DESTDIR=$stage cmake --install "$release" >/dev/null
bundle_path=usr/lib/vst3/Scorchwire.vst3
module_path=$bundle_path/Contents/x86_64-linux/Scorchwire.so
lv2_bundle_path=usr/lib/lv2/Scorchwire.lv2
lv2_module_path=$lv2_bundle_path/Scorchwire.so
tool_path=usr/bin/scorchwire-render

# The debug information goes to build-release/debug/.build-id/, where gdb finds it with
# "set debug-file-directory build-release/debug"; the packaged files keep no symbol table.
rm -rf "$release/debug"
for pair in "Scorchwire.vst3/Contents/x86_64-linux/Scorchwire.so:$module_path" \
            "lv2/Scorchwire.lv2/Scorchwire.so:$lv2_module_path" \
            "scorchwire-render:$tool_path"; do
  built=$release/${pair%%:*}
  packaged=$stage/${pair#*:}
  build_id=$(readelf -n "$built" | sed -n 's/.*Build ID: *//p')
  debug_file=$release/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
  mkdir -p "$(dirname "$debug_file")"
  objcopy --only-keep-debug --compress-debug-sections "$built" "$debug_file"
  strip --strip-unneeded --remove-section=.comment --remove-section=.note "$packaged"
done

doc=$stage/usr/share/doc/scorchwire
install -d "$doc"
install -m 644 packaging/copyright "$doc/copyright"
packaging/debian-changelog.sh "$version" "$SOURCE_DATE_EPOCH" < CHANGELOG.md | gzip -9n > "$doc/changelog.gz"
gzip -9n "$stage/usr/share/man/man1/scorchwire-render.1"
find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f -exec chmod 644 {} +
chmod 755 "$stage/$tool_path"

# Depends: what the module and the tool link, as dpkg-shlibdeps finds it (below a package root,
# which a DEBIAN folder marks).
install -d "$stage/DEBIAN"
printf 'Source: scorchwire\n\nPackage: scorchwire\nArchitecture: amd64\n' > "$package_work/debian/control"
shlibdeps() {
  (cd "$package_work" && dpkg-shlibdeps -O "${@/#/-edebian/scorchwire/}" | sed -n 's/^shlibs:Depends=//p')
}
depends=$(shlibdeps "$module_path" "$lv2_module_path" "$tool_path")
installed_size=$(du -sk --apparent-size "$stage/usr" | cut -f1)

sed -e "s/@VERSION@/$version/" -e "s/@INSTALLED_SIZE@/$installed_size/" -e "s/@DEPENDS@/$depends/" \
  packaging/control.in > "$stage/DEBIAN/control"
(cd "$stage" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) > "$stage/DEBIAN/md5sums"
chmod 644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

mkdir -p "$out"
deb=$out/scorchwire_${version}_amd64.deb
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "Wrote $deb"
if ! report=$(lintian --fail-on error --info "$deb"); then
  echo "$report"
  echo "lintian reports errors in $deb" >&2
  exit 1
fi
echo "lintian: ${report:-no errors, warnings or notes}"

# ---- The portable archive: the same files, for any user and any distribution -----------------
name=Scorchwire-${version}-linux-x86_64
archive_root=$release/archive
folder=$archive_root/$name
rm -rf "$archive_root"
mkdir -p "$folder"
cp -a "$stage/$bundle_path" "$stage/$lv2_bundle_path" "$stage/$tool_path" "$folder/"
ln -s Scorchwire.vst3/Contents/Resources/Presets "$folder/presets"
cp "$release/packaging/scorchwire-render.1" "$folder/"
install -m 755 packaging/install.sh "$folder/install.sh"
one_per_line() { sed -e 's/^/  /' -e 's/, /\\n  /g'; }
sed -e "s/@VERSION@/$version/" \
  -e "s/@MODULE_DEPENDS@/$(shlibdeps "$module_path" "$lv2_module_path" | one_per_line)/" \
  -e "s/@TOOL_DEPENDS@/$(shlibdeps "$tool_path" | one_per_line)/" \
  packaging/README.archive.in > "$folder/README"
cp packaging/copyright "$folder/COPYRIGHT"
cp CHANGELOG.md "$folder/"
tar --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$SOURCE_DATE_EPOCH" --clamp-mtime \
  -C "$archive_root" -cf - "$name" | gzip -9n > "$out/$name.tar.gz"
echo "Wrote $out/$name.tar.gz"

# ---- What the module costs and needs ---------------------------------------------------------
needed() { readelf -d "$1" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p' | tr '\n' ' '; }
module_bytes=$(stat -c %s "$stage/$module_path")
echo "Module $bundle_path/Contents/x86_64-linux/Scorchwire.so: $module_bytes bytes ($(numfmt --to=iec "$module_bytes"))"
echo "Libraries the module links: $(needed "$stage/$module_path")"
lv2_module_bytes=$(stat -c %s "$stage/$lv2_module_path")
echo "Module $lv2_module_path: $lv2_module_bytes bytes ($(numfmt --to=iec "$lv2_module_bytes"))"
echo "Libraries the LV2 module links: $(needed "$stage/$lv2_module_path")"
echo "Libraries scorchwire-render links: $(needed "$stage/$tool_path")"
echo "Depends: $depends"

if ((run_tests)); then
  cmake --build build -j2 --target packaging_tests
  ctest --test-dir build --output-on-failure -R 'PackagedPlugin|DebianPackage|PortableArchive|UserInstall'
fi
