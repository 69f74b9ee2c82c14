#!/usr/bin/env bash
# Installs what is missing, builds the desktop host and runs its main job.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/quiet.sh

build_dir=build-release
quiet_begin "$build_dir/build.log"
quiet_step setup bash scripts/setup.sh
quiet_step configure cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DLUMIVAR_BUILD_TESTS=OFF \
  -DLUMIVAR_BUILD_BENCH=OFF
quiet_step compile cmake --build "$build_dir" --target lumivar -j"$(nproc)"
quiet_end
# The demo scripts are timed for a new player, whom the tutorial's tips stop at the start, so
# they play with a save folder of their own, made afresh each time; it is kept until the next
# run for a look at what the level end saved.
fresh_player() {
  export XDG_DATA_HOME="$PWD/$build_dir/demo-player"
  rm -rf "$XDG_DATA_HOME"
  mkdir -p "$XDG_DATA_HOME"
}
# With no arguments the host plays the game from its logo as a new player: the main menu, a
# nickname typed and accepted, the log-in, the shop and the play-mode chooser, the world map
# and its first level played to its result, with the peer game server on loopback; back on the
# main menu, two free-diamond videos buy a gold pack, its gold buys light 2 in the shop, and the
# collection book is opened.
if [ $# -eq 0 ]; then
  fresh_player
  exec "./$build_dir/app/lumivar"
fi
# "./run.sh demo" plays the demo level alone to its end point (walk right, jumping over its
# gaps, one lightning bolt drawn on the way, a stop to uncover the cat head in the tree and
# take its card into the book) and saves the result, with the peer game server on loopback
# answering the uploads.
if [ "${1:-}" = "demo" ]; then
  fresh_player
  set -- level --peer-server 1 1 1650 306 941 1074 1326 bolt:211 cat:500
fi
# "./run.sh enemies" plays the demo level with enemies: lines drawn on the way fire bullets
# and the lightning figure casts bolts; the trace shows each enemy's hit points, the hits the
# hero lands, the tree spirit stopping to shoot, the bat bursting into two, the enemies that
# join and those beaten, the enemy shots and the gold paid.
# Every job whose enemies make random choices starts its clock at a fixed time, from which those
# choices are seeded, so that it plays the same way each time.
if [ "${1:-}" = "enemies" ]; then
  fresh_player
  set -- level --peer-server --clock=1798772400 1 2 1400 shot:110 shot:150 shot:250 shot:290 shot:360 shot:420 bolt:640 shot:1100 shot:1180
fi
# "./run.sh boss1" plays map 1's boss level: a phantom hangs its lantern on the way, the big
# tree spirit introduces itself, then slams the ground and summons small spirits while the hero
# shoots it from behind a parapet with bullets and bolts and an ice bird drops its balls;
# beaten, the spirit speaks and fades out, the bolts clear its summoned spirits, and the hero
# jumps the parapet to the end.
if [ "${1:-}" = "boss1" ]; then
  fresh_player
  set -- level --clock=1798772400 1 4 4800 250 310 4600 bolt:450-4500/210 shot:493-3800/210 shot:526-3800/210 shot:559-3800/210 shot:592-3800/210 shot:625-3800/210 shot:4640 shot:4680
fi
# "./run.sh dragon" plays the big dragon's level of map 9: bullets drawn on the way beat the
# sorcerer, a jump takes the hero onto the raised stand, where it stops short of the dragon, reads
# its introduction and fires at it until it is beaten; the dragon pays its gold, says its last
# line and flies away, and the hero walks on to the end and saves the result.
if [ "${1:-}" = "dragon" ]; then
  fresh_player
  set -- level --peer-server --clock=1798772400 9 5 2400 shot:150 shot:190 shot:230 shot:270 485 fight:1
fi
# "./run.sh golem" plays the stone golem's teaching level of map 2: held back by a low wall, the
# hero wakes the sleeping golem with two shots; the golem stretches, slams the stone card down
# and walks off the screen, the light gives its tip, and the hero jumps the wall and walks on
# under the ledge from which a frog spits its ring of eight shots. The trace shows the golem's
# states, the card, the frog's shots and the tip.
if [ "${1:-}" = "golem" ]; then
  fresh_player
  set -- level --clock=1798772400 2 1 1900 shot:420 shot:540 960
fi
# "./run.sh patrol" walks map 2, level 2 beneath three ledges: a three-eye walks and shoots, a
# roller rolls and lobs its shell, and a dog patrols; the trace shows them joining and their shots.
if [ "${1:-}" = "patrol" ]; then
  fresh_player
  set -- level --clock=1798772400 2 2 1500
fi
# "./run.sh witch" plays the witch's level of map 3 with the fifth cat and the sixth light, on a
# fixed clock so that the witch's random choices come out the same each time: held back by a low
# wall near her, the hero hears her introduction and keeps shooting while she drops a volley over
# it and summons two dogs, which the shots beat, and two bats, which the light's homing shots
# beat; beaten, she speaks her defeat line and fades out, and the level is won. The trace shows
# her states, her lines, her summons and shots.
if [ "${1:-}" = "witch" ]; then
  fresh_player
  set -- level --cat=5 --light=6 --clock=1798000000 3 6 2100 shot:330 shot:362 shot:394 shot:426 shot:458 shot:490 shot:522 shot:554 shot:586 shot:618 shot:650 shot:682 shot:714 shot:746 shot:778 shot:810 shot:842 shot:874 shot:906 shot:938 shot:970 shot:1002 shot:1034 shot:1066 shot:1098 shot:1130 shot:1162
fi
# "./run.sh darkcat" plays the dark cat's level: the boss wakes, leaves its copy at home, calls
# down its three stones and fights from them while the player stops and draws line after line
# aimed at it; beaten, it drops the hourglass card and fades away with its stones and its copy,
# and the player walks on to win the level. Its clock starts at a fixed time, so that the boss's
# random choices come out the same each time.
if [ "${1:-}" = "darkcat" ]; then
  fresh_player
  set -- level --clock=1798772400 5 6 1700
fi
# "./run.sh boss" plays the final boss's level of map 10 with the strongest cat: the player walks
# up to the boss, reads its intro and stands to fight, each line drawn toward where the nearest
# enemy will be and every gust jumped; the trace shows the boss's moves, the wave its door
# summons, its teleport once the wave is beaten, its defeat and last lines, the companion
# light's closing tip, the result, the save and the upload. The clock starts at a fixed time,
# so the boss's random choices are the same in every run.
if [ "${1:-}" = "boss" ]; then
  fresh_player
  set -- level --peer-server --cat=5 --clock=1798772400 10 8 3300 aim:370
fi
exec "./$build_dir/app/lumivar" "$@"
