-- Schema of the history database template (History.sqlite3), generated at build time.
-- The application never migrates: it copies the template and accepts only user_version 2
-- with the four tables and six triggers below.

CREATE TABLE clipboard_entries (
    id INTEGER PRIMARY KEY,
    kind TEXT NOT NULL,
    text TEXT NOT NULL,
    payload_path TEXT,
    thumbnail_path TEXT,
    created_at REAL NOT NULL,
    is_favourite INTEGER NOT NULL DEFAULT 0,
    content_hash TEXT NOT NULL UNIQUE
);

CREATE INDEX clipboard_entries_created_at ON clipboard_entries(created_at);
CREATE INDEX clipboard_entries_favourite_created_at ON clipboard_entries(is_favourite, created_at);

CREATE VIRTUAL TABLE clipboard_entries_fts USING fts5(
    text,
    content = 'clipboard_entries',
    content_rowid = 'id',
    tokenize = 'unicode61 remove_diacritics 2'
);

CREATE TRIGGER clipboard_entries_ai AFTER INSERT ON clipboard_entries BEGIN
    INSERT INTO clipboard_entries_fts(rowid, text) VALUES (new.id, new.text);
END;

CREATE TRIGGER clipboard_entries_ad AFTER DELETE ON clipboard_entries BEGIN
    INSERT INTO clipboard_entries_fts(clipboard_entries_fts, rowid, text) VALUES ('delete', old.id, old.text);
END;

CREATE TRIGGER clipboard_entries_au AFTER UPDATE OF text ON clipboard_entries BEGIN
    INSERT INTO clipboard_entries_fts(clipboard_entries_fts, rowid, text) VALUES ('delete', old.id, old.text);
    INSERT INTO clipboard_entries_fts(rowid, text) VALUES (new.id, new.text);
END;

CREATE TABLE transcripts (
    id INTEGER PRIMARY KEY,
    recording_id TEXT NOT NULL UNIQUE,
    audio_url TEXT NOT NULL,
    recorded_at REAL NOT NULL,
    duration REAL NOT NULL,
    transcript TEXT NOT NULL,
    updated_at REAL NOT NULL
);

CREATE INDEX transcripts_recorded_at ON transcripts(recorded_at);

CREATE VIRTUAL TABLE transcripts_fts USING fts5(
    transcript,
    content = 'transcripts',
    content_rowid = 'id',
    tokenize = 'unicode61 remove_diacritics 2'
);

CREATE TRIGGER transcripts_ai AFTER INSERT ON transcripts BEGIN
    INSERT INTO transcripts_fts(rowid, transcript) VALUES (new.id, new.transcript);
END;

CREATE TRIGGER transcripts_ad AFTER DELETE ON transcripts BEGIN
    INSERT INTO transcripts_fts(transcripts_fts, rowid, transcript) VALUES ('delete', old.id, old.transcript);
END;

CREATE TRIGGER transcripts_au AFTER UPDATE OF transcript ON transcripts BEGIN
    INSERT INTO transcripts_fts(transcripts_fts, rowid, transcript) VALUES ('delete', old.id, old.transcript);
    INSERT INTO transcripts_fts(rowid, transcript) VALUES (new.id, new.transcript);
END;

PRAGMA user_version = 2;
