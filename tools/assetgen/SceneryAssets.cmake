# Stage scenery, snake map thumbnails and the per-theme review WAVs, included by tools/CMakeLists.txt
# after the SVG and beat-sheet rules. Appends its outputs to SCENERY_OUTPUTS for the `assets` target.
set(SCENERY_OUTPUTS)

# A background is authored once (assets/Backgrounds/<Type>.svg) and packaged twice: the stage art
# (Gameplay/Backgrounds/<Type>) and the chooser's rounded thumbnail (Icons/Backgrounds/<Type>).
file(GLOB BACKGROUND_SVGS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/Backgrounds/*.svg)
foreach(svg ${BACKGROUND_SVGS})
  get_filename_component(type ${svg} NAME_WE)
  set(stage_png ${BEATSTAGE_GENERATED_DIR}/Gameplay/Backgrounds/${type}.png)
  set(icon_png ${BEATSTAGE_GENERATED_DIR}/Icons/Backgrounds/${type}.png)
  add_custom_command(
    OUTPUT ${stage_png}
    COMMAND assetgen svg ${svg} ${stage_png}
    DEPENDS ${svg} assetgen
    COMMENT "assetgen: background ${type}"
    VERBATIM)
  add_custom_command(
    OUTPUT ${icon_png}
    COMMAND assetgen thumb ${svg} ${icon_png} 256
    DEPENDS ${svg} assetgen
    COMMENT "assetgen: background icon ${type}"
    VERBATIM)
  list(APPEND SCENERY_OUTPUTS ${stage_png} ${icon_png})
endforeach()

# Snake map thumbnails, drawn from the map templates and their boards.
file(GLOB SNAKE_MAP_TEMPLATES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/Snake/Maps/*.json)
file(GLOB SNAKE_BOARD_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/Snake/Boards/*)
foreach(map ${SNAKE_MAP_TEMPLATES})
  get_filename_component(name ${map} NAME_WE)
  set(icon_png ${BEATSTAGE_GENERATED_DIR}/Snake/MapIcons/${name}.png)
  add_custom_command(
    OUTPUT ${icon_png}
    COMMAND assetgen mapicon ${map} ${CMAKE_SOURCE_DIR}/assets ${icon_png} 256
    DEPENDS ${map} ${SNAKE_BOARD_FILES} assetgen
    COMMENT "assetgen: snake map icon ${name}"
    VERBATIM)
  list(APPEND SCENERY_OUTPUTS ${icon_png})
endforeach()

# One listening WAV per theme, from the clips its sheet's audio rule rendered (same stamp naming).
file(GLOB THEME_SHEETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/Beats/*/*.beats.json)
foreach(sheet ${THEME_SHEETS})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/assets ${sheet})
  string(REGEX REPLACE "[/.]" "_" stamp_name ${rel})
  set(stamp ${CMAKE_BINARY_DIR}/assetgen-stamps/${stamp_name}.stamp)
  get_filename_component(theme_dir ${sheet} DIRECTORY)
  get_filename_component(theme ${theme_dir} NAME)
  set(wav ${BEATSTAGE_GENERATED_DIR}/Review/${theme}.wav)
  add_custom_command(
    OUTPUT ${wav}
    COMMAND assetgen themereview ${sheet} ${BEATSTAGE_GENERATED_DIR} ${wav}
    DEPENDS ${stamp} ${sheet} assetgen
    COMMENT "assetgen: Review/${theme}.wav"
    VERBATIM)
  list(APPEND SCENERY_OUTPUTS ${wav})
endforeach()
