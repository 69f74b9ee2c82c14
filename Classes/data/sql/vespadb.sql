-- The main game file as it ships: empty profile tables and the item descriptions.
-- Scrambled columns are declared TEXT: their values are text of control characters and
-- digits that must come back byte for byte.
BEGIN TRANSACTION;

CREATE TABLE t_qx_user (
    id INTEGER PRIMARY KEY,
    uid TEXT,
    name TEXT,
    email TEXT,
    upass TEXT,
    score TEXT,
    schedule TEXT,
    goldNum TEXT,
    diamondNum TEXT,
    ballNum TEXT,
    cardNum TEXT,
    haveAD TEXT,
    spare1 TEXT,
    spare2 TEXT,
    catType TEXT,
    spare3 TEXT
);

CREATE TABLE t_qx_user_props (
    prop_id TEXT
);

CREATE TABLE t_qx_props (
    id INTEGER PRIMARY KEY,
    prop_type INTEGER,
    prop_desc TEXT
);

CREATE TABLE t_qx_toll_gate (
    id INTEGER PRIMARY KEY,
    uid TEXT,
    time011 TEXT,
    time012 TEXT,
    time013 TEXT,
    time014 TEXT,
    time021 TEXT,
    time022 TEXT,
    time023 TEXT,
    time024 TEXT,
    time025 TEXT,
    time031 TEXT,
    time032 TEXT,
    time033 TEXT,
    time034 TEXT,
    time035 TEXT,
    time036 TEXT,
    time041 TEXT,
    time042 TEXT,
    time043 TEXT,
    time044 TEXT,
    time051 TEXT,
    time052 TEXT,
    time053 TEXT,
    time054 TEXT,
    time055 TEXT,
    time056 TEXT,
    time061 TEXT,
    time062 TEXT,
    time063 TEXT,
    time064 TEXT,
    time065 TEXT,
    time071 TEXT,
    time072 TEXT,
    time073 TEXT,
    time074 TEXT,
    time075 TEXT,
    time081 TEXT,
    time082 TEXT,
    time083 TEXT,
    time084 TEXT,
    time085 TEXT,
    time086 TEXT,
    time091 TEXT,
    time092 TEXT,
    time093 TEXT,
    time094 TEXT,
    time095 TEXT,
    time101 TEXT,
    time102 TEXT,
    time103 TEXT,
    time104 TEXT,
    time105 TEXT,
    time106 TEXT,
    time107 TEXT,
    time108 TEXT,
    backup TEXT
);

CREATE TABLE t_qx_notice (
    id INTEGER PRIMARY KEY,
    title TEXT,
    content TEXT,
    publishTime TEXT
);

CREATE TABLE t_qx_discount (
    id INTEGER PRIMARY KEY,
    prop_id INTEGER,
    price INTEGER,
    startTime TEXT,
    endTime TEXT
);

-- Ids 1 to 5 are the cats and 6 to 11 the lights; prop_type is the item's owned-item id
-- (cats 1 to 5, lights 11 to 16, cards 31 to 72).
INSERT INTO t_qx_props (id, prop_type, prop_desc) VALUES
    (1, 1, 'The youngest cat of the lantern village. Light on her paws and never far from trouble.'),
    (2, 2, 'A patient wanderer who reads the wind before every jump. Calm in the fiercest storm.'),
    (3, 3, 'Raised among the old moon towers, she hums the tunes of forgotten music boxes.'),
    (4, 4, 'Broad of shoulder and slow to anger. Stones crack under his stride.'),
    (5, 5, 'Quick, curious and a little vain. She has a spare whisker for every secret path.'),
    (6, 11, 'A small warm glow that keeps you company on the darkest road.'),
    (7, 12, 'A sharp golden spark. Your magic bullets strike harder.'),
    (8, 13, 'A cool blue shimmer. Your spells are ready again sooner.'),
    (9, 14, 'A gentle rose light that wards off one fall. You start with one life more.'),
    (10, 15, 'A restless green flicker that hunts the nearest enemy by itself.'),
    (11, 16, 'The starlight of the old guardians. It gathers the gifts of every other light.'),
    (12, 31, 'Card 1: the gatekeeper cat who sleeps on the first bridge and wakes for no one.'),
    (13, 32, 'Card 2: a kitten chasing fireflies through the tall grass of the meadow.'),
    (14, 33, 'Card 3: the baker cat whose bread smells of honey and rain.'),
    (15, 34, 'Card 4: a grey cat who counts the stones of the old wall every morning.'),
    (16, 35, 'Card 5: the fisher cat, patient as the river and twice as stubborn.'),
    (17, 36, 'Card 6: a tabby who climbed the bell tree and never wanted to come down.'),
    (18, 37, 'Card 7: the cat of the mill, dusted white from ears to tail.'),
    (19, 38, 'Card 8: a shy cat who leaves a flower on every doorstep.'),
    (20, 39, 'Card 9: the lantern lighter, who walks the streets as the sun goes down.'),
    (21, 40, 'Card 10: a sailor cat with one gold ring and a hundred stories.'),
    (22, 41, 'Card 11: the twins of the sand hills, never seen apart.'),
    (23, 42, 'Card 12: a desert cat who can smell water from a day away.'),
    (24, 43, 'Card 13: the keeper of the hourglass, who is never late and never early.'),
    (25, 44, 'Card 14: a caravan cat who trades buttons for songs.'),
    (26, 45, 'Card 15: the scholar cat, asleep on an open book.'),
    (27, 46, 'Card 16: a black cat who walks only on the shadows of the dunes.'),
    (28, 47, 'Card 17: the potter cat, clay on her paws and a smile on her face.'),
    (29, 48, 'Card 18: a cat who taught the desert foxes to dance.'),
    (30, 49, 'Card 19: the guard of the castle kitchen, fed by every cook.'),
    (31, 50, 'Card 20: a knight cat in a helmet far too big for him.'),
    (32, 51, 'Card 21: the torch bearer of the long castle hall.'),
    (33, 52, 'Card 22: a cat who painted every portrait in the gallery, and signed none.'),
    (34, 53, 'Card 23: the castle cook, who tastes everything twice.'),
    (35, 54, 'Card 24: a cat who hides in the armour and startles the guards.'),
    (36, 55, 'Card 25: the old librarian of the tower, who knows every book by smell.'),
    (37, 56, 'Card 26: a cat who sings the castle bells awake at dawn.'),
    (38, 57, 'Card 27: the snow cat, white on white, seen only by her blue eyes.'),
    (39, 58, 'Card 28: a cat who keeps a fire alive in the frozen pass.'),
    (40, 59, 'Card 29: the ice skater, faster on the lake than on land.'),
    (41, 60, 'Card 30: a mountain cat who talks to the eagles.'),
    (42, 61, 'Card 31: the weaver of warm scarves for every traveller.'),
    (43, 62, 'Card 32: a cat who followed a snowflake all the way down the valley.'),
    (44, 63, 'Card 33: the star gazer of the high meadow, awake all night.'),
    (45, 64, 'Card 34: a cat who carries letters between the four worlds.'),
    (46, 65, 'Card 35: the gardener of the moon terrace, who grows silver vines.'),
    (47, 66, 'Card 36: a cat who found a portal in a teacup.'),
    (48, 67, 'Card 37: the drummer of the thunder hills.'),
    (49, 68, 'Card 38: a cat who rides the moon glider just for fun.'),
    (50, 69, 'Card 39: the mapmaker, who has drawn every road but the last one.'),
    (51, 70, 'Card 40: a cat who guards the last door and asks a riddle of all who pass.'),
    (52, 71, 'Card 41: the elder of the guardians, whose whiskers glow like starlight.'),
    (53, 72, 'Card 42: the cat in the picture at the end of the diary. Could it be you?');

COMMIT;
