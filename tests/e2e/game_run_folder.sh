# Sourced by the game's end-to-end scripts.
#
# make_run_folder <dist folder> <run folder> <fire points>: a folder laid out
# like the installed program, with the generated data of the dist folder
# (linked, not copied) and this test's own level file and sound choices, as
# the launcher writes them: the level Delta with the given fire points (their
# count and coordinates, one value a line), the "Mega Fire Man" sounds.
make_run_folder () {
  local dist=$1 run=$2 fire_points=$3 file
  rm -rf "$run"
  mkdir -p "$run/data/levels" "$run/data/sound"
  ln -s "$dist/data/textures" "$run/data/textures"
  for file in "$dist"/data/levels/*.tvi "$dist"/data/sound/*.wav "$dist"/data/sound/*.mid; do
    [ -e "$file" ] && ln -s "$file" "$run/data/${file#"$dist"/data/}"
  done
  printf 'delta.tvi\r\n250\r\n250\r\n%b0\r\n' "$fire_points" > "$run/data/levels/config.dat"
  printf '.\\data\\sound\\wood_man.mid\r\n' > "$run/data/sound/music.dat"
  printf '.\\data\\sound\\mega_man_blaster.wav\r\n' > "$run/data/sound/water_sound.dat"
  printf '.\\data\\sound\\mega_man_refill.wav\r\n' > "$run/data/sound/refill_sound.dat"
}
