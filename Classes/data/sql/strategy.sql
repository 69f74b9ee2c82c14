-- The walkthrough file as it ships: the table with no row.
BEGIN TRANSACTION;

CREATE TABLE t_qx_user_strategy (
    id INTEGER PRIMARY KEY,
    uid TEXT,
    strategy TEXT,
    buyStrategyTimes INTEGER,
    lastBuyStrategyTime TEXT,
    watchAdsTimes INTEGER,
    lastWatchAdsTime TEXT,
    winRewardTimes INTEGER,
    lastWinRewardTime TEXT,
    spare TEXT
);

COMMIT;
