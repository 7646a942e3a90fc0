# The files an install of the suite holds, relative to its prefix, for the
# install and package tests: sets the array `installed_files` from the
# source tree $1 and the build folder $2 (the suite's own nec2c is there
# when the build has it; otherwise a note says that it is not checked).
list_installed_files() {
  local source_tree=$1 build=$2 program page doc
  installed_files=()
  for program in veemodel grafix7 apexopt rinfreq infoscrn veecheck bandopt; do
    installed_files+=("bin/$program" "share/man/man1/$program.1.gz")
  done
  installed_files+=(share/man/man7/slopingvee.7.gz
    share/doc/slopingvee/README.md share/doc/slopingvee/copyright share/doc/slopingvee/changelog.gz
    share/doc/slopingvee/examples/HDWRE.CFG)
  for doc in "$source_tree"/docs/*; do installed_files+=("share/doc/slopingvee/docs/$(basename "$doc")"); done
  if [ -x "$build/libexec/slopingvee/nec2c" ]; then
    installed_files+=(libexec/slopingvee/nec2c)
  else
    echo "note: this build has no libexec/slopingvee/nec2c, so the solver is not looked for"
  fi
}
