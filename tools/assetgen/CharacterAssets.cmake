# The characters, included by tools/CMakeLists.txt after the `assets` target: per theme, its singers,
# icons, default character and theme picture from assets/Characters/<Theme>.chars.json, the part
# library and the theme's beat sheet; then the review contact sheet of everything drawn.
set(CHARACTER_PARTS ${CMAKE_SOURCE_DIR}/assets/Characters/Parts.json)
file(GLOB CHARACTER_LOOKS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/Characters/*.chars.json)
set(CHARACTER_STAMPS)
foreach(look ${CHARACTER_LOOKS})
  get_filename_component(look_name ${look} NAME)
  string(REGEX REPLACE "\\.chars\\.json$" "" theme ${look_name})
  set(sheet ${CMAKE_SOURCE_DIR}/assets/Beats/${theme}/${theme}.beats.json)
  set(stamp ${CMAKE_BINARY_DIR}/assetgen-stamps/characters_${theme}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND assetgen characters ${look} ${CHARACTER_PARTS} ${sheet} ${BEATSTAGE_GENERATED_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${look} ${CHARACTER_PARTS} ${sheet} assetgen
    COMMENT "assetgen: characters of ${theme}"
    VERBATIM)
  list(APPEND CHARACTER_STAMPS ${stamp})
endforeach()
add_custom_target(characters DEPENDS ${CHARACTER_STAMPS})
add_dependencies(assets characters)

# The contact sheet waits for the whole `assets` target, so the backgrounds are on it too.
set(CONTACT_SHEET ${BEATSTAGE_GENERATED_DIR}/Review/contact_sheet.png)
add_custom_command(
  OUTPUT ${CONTACT_SHEET}
  COMMAND assetgen contactsheet ${BEATSTAGE_GENERATED_DIR} ${CONTACT_SHEET} ${CHARACTER_LOOKS}
  DEPENDS ${CHARACTER_STAMPS} ${SCENERY_OUTPUTS} assetgen
  COMMENT "assetgen: Review/contact_sheet.png"
  VERBATIM)
add_custom_target(contact_sheet ALL DEPENDS ${CONTACT_SHEET})
add_dependencies(contact_sheet assets)

# The desktop icon: the Gym theme's lead voice singing into its microphone. Packaged with the game
# (the window icon) and installed into the desktop's icon theme.
set(APP_ICON_LOOK ${CMAKE_SOURCE_DIR}/assets/Characters/Gym.chars.json)
set(APP_ICON_OUTPUTS)
foreach(file beatstage.svg beatstage-48.png beatstage-128.png beatstage-256.png)
  list(APPEND APP_ICON_OUTPUTS ${BEATSTAGE_GENERATED_DIR}/AppIcon/${file})
endforeach()
add_custom_command(
  OUTPUT ${APP_ICON_OUTPUTS}
  COMMAND assetgen appicon ${APP_ICON_LOOK} ${CHARACTER_PARTS} gym_voice ${BEATSTAGE_GENERATED_DIR}/AppIcon
  DEPENDS ${APP_ICON_LOOK} ${CHARACTER_PARTS} assetgen
  COMMENT "assetgen: AppIcon/beatstage.svg and its PNGs"
  VERBATIM)
add_custom_target(app_icon DEPENDS ${APP_ICON_OUTPUTS})
add_dependencies(assets app_icon)
