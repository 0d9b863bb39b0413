// The asset catalogue as one table. Each entry names its file and the stem of
// its process-wide objects: X(file, stem) declares `stemImage` + `stemSprite`
// for pictures and `stemBuffer` + `stemSound` for sounds. The order of the
// entries is the loading order.
#pragma once

// Each list calls the macro passed as X once per row, so one table yields declarations,
// definitions or statements. The assets header expands the lists into extern references and
// pointers, and the assets source into storage slots, definitions and the build, load and release
// steps. A new row therefore reaches all of these at once. Stems must be unique across both lists,
// since pictures and sounds share the `stem##Slot` naming.
#define QUORVELLE_SOUNDS(X)        \
    X("chase.wav", chase)          \
    X("fall.wav", fall)            \
    X("getheart.wav", getHeart)    \
    X("getbrain.wav", getBrain)    \
    X("hurt.wav", hurt)            \
    X("destroy.wav", destroy)

// With the loading macro, `X("brick.png", brick)` becomes `brickSprite = loadSprite("brick.png",
// brickImage);`. Every row but the last needs its trailing backslash, and a `//` comment inside a
// row would swallow the rows after it.
#define QUORVELLE_IMAGES(X)                        \
    X("zombie_ghost.png", zombieGhost)             \
    X("player0.png", player0)                      \
    X("player_hasbrain0.png", playerHasBrain0)     \
    X("player1.png", player1)                      \
    X("player_hasbrain1.png", playerHasBrain1)     \
    X("player2.png", player2)                      \
    X("player_hasbrain2.png", playerHasBrain2)     \
    X("brick.png", brick)                          \
    X("underbrick.png", underBrick)                \
    X("brain.png", brain)                          \
    X("shadow.png", shadow)                        \
    X("hole.png", hole)                            \
    X("underhole.png", underHole)                  \
    X("exclaim.png", exclaim)                      \
    X("question.png", question)                    \
    X("heart.png", heart)                          \
    X("heart_fade.png", heartFade)                 \
    X("grass.png", grass)                          \
    X("undergrass.png", underGrass)                \
    X("font.png", font)                            \
    X("sign.png", sign)                            \
    X("door.png", door)                            \
    X("brainbubble.png", brainBubble)              \
    X("lose.png", lose)                            \
    X("title.png", title)                          \
    X("win.png", win)                              \
    X("win_hasbrain.png", winHasBrain)             \
    X("story1.png", story1)                        \
    X("story2.png", story2)                        \
    X("gamefinished.png", gameFinished)            \
    X("sound_on.png", soundOn)                     \
    X("sound_off.png", soundOff)
