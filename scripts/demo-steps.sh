# Driver steps shared by the demo and the memory benchmark, talking to the game started as the
# coprocess GAME (`coproc GAME { exec build/beatstage --headless --driver ...; }`).

# Sends one command line and waits for its answer, left in `last_answer` (and appended to
# $ANSWERS_LOG when set). A failed command ends the script unless marked optional.
driver_send() {
  echo "$1" >&"${GAME[1]}"
  read -r last_answer <&"${GAME[0]}"
  if [ -n "${ANSWERS_LOG:-}" ]; then echo "$last_answer" >>"$ANSWERS_LOG"; fi
  case "$last_answer" in
    *'"ok":false'*) [ "${2:-}" = optional ] || { echo "driver: $1 failed: $last_answer" >&2; exit 1; } ;;
  esac
}

# Plays on until a command succeeds: start-up waits on real network time (the remote
# configuration fetch), which the virtual clock does not hold back.
until_ok() {
  local command=$1 tries
  for ((tries = 0; tries < 60; tries++)); do
    driver_send "$command" optional
    case "$last_answer" in *'"ok":true'*) return 0 ;; esac
    driver_send '{"cmd":"advance","seconds":0.5}'
    sleep 0.1
  done
  echo "demo: gave up waiting for $command" >&2
  return 1
}

# Opens the first theme of the home list, closes the first-play tutorial and the gameplay ad
# popup if they show, collapses an expanded banner, and switches auto-play on.
open_first_theme_on_autoplay() {
  # Full-screen ads close themselves as a player would close them, so the session goes on.
  until_ok '{"cmd":"ads","network":"applovin","set":{"autoCloseSeconds":6}}'
  until_ok '{"cmd":"tap","name":"Gym","under":"UIHome"}'
  driver_send '{"cmd":"advance","seconds":4}'
  # An expanded collapsible banner covers the lower screen until the player collapses it.
  driver_send '{"cmd":"tap","name":"bt_collapse_ad"}' optional
  driver_send '{"cmd":"tap","name":"bt_close","under":"PopupTutorial"}' optional
  driver_send '{"cmd":"advance","seconds":4}'
  driver_send '{"cmd":"tap","name":"bt_close","under":"PopupAdsMedium"}' optional
  driver_send '{"cmd":"tap","name":"bt_collapse_ad"}' optional
  driver_send '{"cmd":"tap","name":"bt_auto","under":"UIGameplay"}'
  driver_send '{"cmd":"advance","seconds":1}'
}
