# Driver steps shared by the demo and the memory benchmark. `$1` is a function that sends one
# command line and waits for its answer.
# Opens the first theme of the home list, closes the first-play tutorial and the gameplay ad
# popup if they show, collapses an expanded banner, and switches auto-play on.
open_first_theme_on_autoplay() {
  local send=$1
  "$send" '{"cmd":"advance","seconds":4}'
  # Full-screen ads close themselves as a player would close them, so the session goes on.
  "$send" '{"cmd":"ads","network":"applovin","set":{"autoCloseSeconds":6}}'
  "$send" '{"cmd":"tap","name":"Gym","under":"UIHome"}'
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
