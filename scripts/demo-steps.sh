# Driver steps shared by the demo and the memory benchmark. `$1` is a function that sends one
# command line, waits for its answer and leaves it in `last_answer`.

# Plays on until a command succeeds: start-up waits on real network time (the remote
# configuration fetch), which the virtual clock does not hold back.
until_ok() {
  local send=$1 command=$2 tries
  for ((tries = 0; tries < 60; tries++)); do
    "$send" "$command" optional
    case "$last_answer" in *'"ok":true'*) return 0 ;; esac
    "$send" '{"cmd":"advance","seconds":0.5}'
    sleep 0.1
  done
  echo "demo: gave up waiting for $command" >&2
  return 1
}

# Opens the first theme of the home list, closes the first-play tutorial and the gameplay ad
# popup if they show, collapses an expanded banner, and switches auto-play on.
open_first_theme_on_autoplay() {
  local send=$1
  # Full-screen ads close themselves as a player would close them, so the session goes on.
  until_ok "$send" '{"cmd":"ads","network":"applovin","set":{"autoCloseSeconds":6}}'
  until_ok "$send" '{"cmd":"tap","name":"Gym","under":"UIHome"}'
  "$send" '{"cmd":"advance","seconds":4}'
  # An expanded collapsible banner covers the lower screen until the player collapses it.
  "$send" '{"cmd":"tap","name":"bt_collapse_ad"}' optional
  "$send" '{"cmd":"tap","name":"bt_close","under":"PopupTutorial"}' optional
  "$send" '{"cmd":"advance","seconds":4}'
  "$send" '{"cmd":"tap","name":"bt_close","under":"PopupAdsMedium"}' optional
  "$send" '{"cmd":"tap","name":"bt_collapse_ad"}' optional
  "$send" '{"cmd":"tap","name":"bt_auto","under":"UIGameplay"}'
  "$send" '{"cmd":"advance","seconds":1}'
}
