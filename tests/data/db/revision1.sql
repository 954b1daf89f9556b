-- Revision 1 of the vehicle database with a little data: the source of revision1.db
-- (cat revision1.sql | sqlite3 revision1.db). Kept as older files are, never edited.
PRAGMA application_id = 1448365654;
CREATE TABLE [Veicoli] (
    [IDVeicolo] INTEGER PRIMARY KEY AUTOINCREMENT,
    [Classe] TEXT,
    [Marca] TEXT,
    [Modello] TEXT,
    [Descrizione_modello] TEXT,
    [Cilindrata] TEXT,
    [PotenzaFiscale] TEXT,
    [PotenzaKW] TEXT,
    [Alimentazione] TEXT,
    [Descrizione_motore] TEXT,
    [Targa] TEXT NOT NULL CONSTRAINT [Targa gia' presente] UNIQUE,
    [Matricola] TEXT,
    [Usato] BOOLEAN NOT NULL DEFAULT 0 CONSTRAINT [Usato non Booleano] CHECK ([Usato] IN (-1, 0)),
    [Attuale_Proprietario] TEXT,
    [Informazioni_attuale_ proprietario] TEXT,
    [Ultimo_Proprietario] TEXT,
    [Informazioni_ultimo_proprietario] TEXT,
    [Data_Costruzione] DATE CONSTRAINT [Data_Costruzione non e' una data] CHECK ([Data_Costruzione] IS NULL OR ([Data_Costruzione] GLOB '[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]' AND date([Data_Costruzione], '+0 days') = [Data_Costruzione])),
    [Data_Immatricolazione] DATE CONSTRAINT [Data_Immatricolazione non e' una data] CHECK ([Data_Immatricolazione] IS NULL OR ([Data_Immatricolazione] GLOB '[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]' AND date([Data_Immatricolazione], '+0 days') = [Data_Immatricolazione])),
    [Località_Immatricolazione] TEXT,
    [Data_Acquisto] DATE CONSTRAINT [Data_Acquisto non e' una data] CHECK ([Data_Acquisto] IS NULL OR ([Data_Acquisto] GLOB '[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]' AND date([Data_Acquisto], '+0 days') = [Data_Acquisto])),
    [Data_Possesso] DATE CONSTRAINT [Data_Possesso non e' una data] CHECK ([Data_Possesso] IS NULL OR ([Data_Possesso] GLOB '[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]' AND date([Data_Possesso], '+0 days') = [Data_Possesso])),
    [Località_Acquisto] TEXT,
    [CostoAcquisto] REAL NOT NULL DEFAULT 0 CONSTRAINT [CostoAcquisto fuori intervallo] CHECK (typeof([CostoAcquisto]) = 'real' AND [CostoAcquisto] BETWEEN -900000000000 AND 900000000000),
    [ModalitaAcquisto] TEXT,
    [KmIniziali] INTEGER NOT NULL DEFAULT 0 CONSTRAINT [KmIniziali fuori intervallo] CHECK (typeof([KmIniziali]) = 'integer' AND [KmIniziali] BETWEEN -2147483648 AND 2147483647),
    [Attivo] BOOLEAN NOT NULL DEFAULT 0 CONSTRAINT [Attivo non Booleano] CHECK ([Attivo] IN (-1, 0)),
    [KmPrevistiMese] INTEGER NOT NULL DEFAULT 0 CONSTRAINT [KmPrevistiMese fuori intervallo] CHECK (typeof([KmPrevistiMese]) = 'integer' AND [KmPrevistiMese] BETWEEN -2147483648 AND 2147483647),
    [ConsumoMedio] REAL NOT NULL DEFAULT 0 CONSTRAINT [ConsumoMedio fuori intervallo] CHECK (typeof([ConsumoMedio]) = 'real' AND abs([ConsumoMedio]) <= 3.4028234663852886e38),
    [PossessorePrincipale] TEXT,
    [PossessoreSecondario] TEXT,
    [Aziendale] BOOLEAN NOT NULL DEFAULT 0 CONSTRAINT [Aziendale non Booleano] CHECK ([Aziendale] IN (-1, 0)),
    [ProspettivaVitaKm] INTEGER NOT NULL DEFAULT 0 CONSTRAINT [ProspettivaVitaKm fuori intervallo] CHECK (typeof([ProspettivaVitaKm]) = 'integer' AND [ProspettivaVitaKm] BETWEEN -2147483648 AND 2147483647),
    [Note] TEXT
);
CREATE TABLE [TipiAttivita] (
    [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
    [Attivita] TEXT NOT NULL,
    [Tipo] TEXT NOT NULL DEFAULT ''
);
CREATE TABLE [Attivita Programmate] (
    [IDAttivitaProgrammata] INTEGER PRIMARY KEY AUTOINCREMENT,
    [IDVeicolo] INTEGER NOT NULL REFERENCES [Veicoli]([IDVeicolo]) ON DELETE CASCADE,
    [IDTipoAttivita] INTEGER NOT NULL REFERENCES [TipiAttivita]([ID]) ON DELETE RESTRICT,
    [Importo] REAL NOT NULL DEFAULT 0 CONSTRAINT [Importo fuori intervallo] CHECK (typeof([Importo]) = 'real' AND [Importo] BETWEEN -900000000000 AND 900000000000),
    [DataScadenza] DATE CONSTRAINT [DataScadenza non e' una data] CHECK ([DataScadenza] IS NULL OR ([DataScadenza] GLOB '[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]' AND date([DataScadenza], '+0 days') = [DataScadenza])),
    [KMScadenza] INTEGER NOT NULL DEFAULT 0 CONSTRAINT [KMScadenza fuori intervallo] CHECK (typeof([KMScadenza]) = 'integer' AND [KMScadenza] BETWEEN -2147483648 AND 2147483647),
    [Note] TEXT,
    [Periodica] BOOLEAN NOT NULL DEFAULT 0 CONSTRAINT [Periodica non Booleano] CHECK ([Periodica] IN (-1, 0)),
    [OgniKm] INTEGER NOT NULL DEFAULT 0 CONSTRAINT [OgniKm fuori intervallo] CHECK (typeof([OgniKm]) = 'integer' AND [OgniKm] BETWEEN -2147483648 AND 2147483647),
    [OgniMesi] INTEGER NOT NULL DEFAULT 0 CONSTRAINT [OgniMesi fuori intervallo] CHECK (typeof([OgniMesi]) = 'integer' AND [OgniMesi] BETWEEN -2147483648 AND 2147483647),
    [UsaData] BOOLEAN NOT NULL DEFAULT 0 CONSTRAINT [UsaData non Booleano] CHECK ([UsaData] IN (-1, 0)),
    [UsaKm] BOOLEAN NOT NULL DEFAULT 0 CONSTRAINT [UsaKm non Booleano] CHECK ([UsaKm] IN (-1, 0)),
    [PreavvisoKm] INTEGER NOT NULL DEFAULT 0 CONSTRAINT [PreavvisoKm fuori intervallo] CHECK (typeof([PreavvisoKm]) = 'integer' AND [PreavvisoKm] BETWEEN -2147483648 AND 2147483647),
    [PreavvisoGiorni] INTEGER NOT NULL DEFAULT 0 CONSTRAINT [PreavvisoGiorni fuori intervallo] CHECK (typeof([PreavvisoGiorni]) = 'integer' AND [PreavvisoGiorni] BETWEEN -2147483648 AND 2147483647),
    [Controllata] BOOLEAN NOT NULL DEFAULT 0 CONSTRAINT [Controllata non Booleano] CHECK ([Controllata] IN (-1, 0)),
    [Driver] TEXT
);
CREATE TABLE [RilevamentiKM] (
    [IDRilevamento] INTEGER PRIMARY KEY AUTOINCREMENT,
    [IDVeicolo] INTEGER NOT NULL REFERENCES [Veicoli]([IDVeicolo]) ON DELETE CASCADE,
    [Data] DATE CONSTRAINT [Data non e' una data] CHECK ([Data] IS NULL OR ([Data] GLOB '[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]' AND date([Data], '+0 days') = [Data])),
    [KMRilevati] INTEGER NOT NULL DEFAULT 0 CONSTRAINT [KMRilevati fuori intervallo] CHECK (typeof([KMRilevati]) = 'integer' AND [KMRilevati] BETWEEN -2147483648 AND 2147483647),
    [Driver] TEXT
);
CREATE TABLE [SchedeCarburante] (
    [IDRifornimento] INTEGER PRIMARY KEY AUTOINCREMENT,
    [IDVeicolo] INTEGER NOT NULL REFERENCES [Veicoli]([IDVeicolo]) ON DELETE CASCADE,
    [Carburante] TEXT,
    [DataRifornimento] DATE CONSTRAINT [DataRifornimento non e' una data] CHECK ([DataRifornimento] IS NULL OR ([DataRifornimento] GLOB '[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]' AND date([DataRifornimento], '+0 days') = [DataRifornimento])),
    [Quantita] REAL NOT NULL DEFAULT 0 CONSTRAINT [Quantita fuori intervallo] CHECK (typeof([Quantita]) = 'real' AND abs([Quantita]) <= 3.4028234663852886e38),
    [PrezzoUnitario] REAL NOT NULL DEFAULT 0 CONSTRAINT [PrezzoUnitario fuori intervallo] CHECK (typeof([PrezzoUnitario]) = 'real' AND [PrezzoUnitario] BETWEEN -900000000000 AND 900000000000),
    [Totale] REAL NOT NULL DEFAULT 0 CONSTRAINT [Totale fuori intervallo] CHECK (typeof([Totale]) = 'real' AND [Totale] BETWEEN -900000000000 AND 900000000000),
    [Km] INTEGER NOT NULL DEFAULT 0 CONSTRAINT [Km fuori intervallo] CHECK (typeof([Km]) = 'integer' AND [Km] BETWEEN -2147483648 AND 2147483647),
    [Driver] TEXT,
    [Supplier] TEXT
);
CREATE TABLE [PartiUsura] (
    [IDParte] INTEGER PRIMARY KEY AUTOINCREMENT,
    [IDVeicolo] INTEGER NOT NULL REFERENCES [Veicoli]([IDVeicolo]) ON DELETE CASCADE,
    [Descrizione] TEXT NOT NULL,
    [Attiva] BOOLEAN NOT NULL DEFAULT 0 CONSTRAINT [Attiva non Booleano] CHECK ([Attiva] IN (-1, 0)),
    CONSTRAINT [Parte gia' presente] UNIQUE ([IDVeicolo], [Descrizione])
);
CREATE TABLE [PartiUsuraRilevamenti] (
    [IDParteRilevamento] INTEGER PRIMARY KEY AUTOINCREMENT,
    [IDParte] INTEGER NOT NULL REFERENCES [PartiUsura]([IDParte]) ON DELETE CASCADE,
    [KMInizio] INTEGER NOT NULL DEFAULT 0 CONSTRAINT [KMInizio fuori intervallo] CHECK (typeof([KMInizio]) = 'integer' AND [KMInizio] BETWEEN -2147483648 AND 2147483647),
    [KMFine] INTEGER NOT NULL DEFAULT 0 CONSTRAINT [KMFine fuori intervallo] CHECK (typeof([KMFine]) = 'integer' AND [KMFine] BETWEEN -2147483648 AND 2147483647),
    [Data] DATE CONSTRAINT [Data non e' una data] CHECK ([Data] IS NULL OR ([Data] GLOB '[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]' AND date([Data], '+0 days') = [Data]))
);
CREATE TABLE [Costi] (
    [IDCosto] INTEGER PRIMARY KEY AUTOINCREMENT,
    [IDVeicolo] INTEGER NOT NULL REFERENCES [Veicoli]([IDVeicolo]) ON DELETE CASCADE,
    [Data] DATE CONSTRAINT [Data non e' una data] CHECK ([Data] IS NULL OR ([Data] GLOB '[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]' AND date([Data], '+0 days') = [Data])),
    [Km] INTEGER NOT NULL DEFAULT 0 CONSTRAINT [Km fuori intervallo] CHECK (typeof([Km]) = 'integer' AND [Km] BETWEEN -2147483648 AND 2147483647),
    [Importo] REAL NOT NULL DEFAULT 0 CONSTRAINT [Importo fuori intervallo] CHECK (typeof([Importo]) = 'real' AND [Importo] BETWEEN -900000000000 AND 900000000000),
    [Descrizione] TEXT,
    [TipoCosto] TEXT,
    [Note] TEXT
);
PRAGMA user_version = 1;
INSERT INTO Veicoli (Classe, Marca, Modello, Targa, Usato, [Informazioni_attuale_ proprietario], Data_Possesso, CostoAcquisto, KmIniziali, Attivo, KmPrevistiMese, ConsumoMedio, Note)
 VALUES ('Autoveicolo', 'Fiat', 'Panda', 'AB123CD', -1, 'Via Roma 1', '2020-03-15', 9500.5, 12000, -1, 1000, 15.5, 'prima auto');
INSERT INTO Veicoli (Classe, Marca, Modello, Targa, Usato, Data_Possesso, CostoAcquisto, KmIniziali, Attivo, KmPrevistiMese, ConsumoMedio)
 VALUES ('Motoveicolo', 'Ducati', 'Monster', 'MO''99', 0, '2021-06-01', 7000.0, 0, 0, 300, 20.0);
INSERT INTO TipiAttivita (Attivita, Tipo) VALUES ('Tagliando', 'Motore'), ('Revisione', 'Legge');
INSERT INTO [Attivita Programmate] (IDVeicolo, IDTipoAttivita, Importo, DataScadenza, KMScadenza, Note, Periodica, OgniKm, OgniMesi, UsaData, UsaKm, PreavvisoKm, PreavvisoGiorni, Controllata, Driver)
 VALUES (1, 1, 250.0, '2022-03-15', 30000, 'olio e filtri', -1, 15000, 12, -1, -1, 100, 7, 0, 'Mario'),
        (1, 2, 79.0, '2024-03-15', 0, '', 0, 0, 0, -1, 0, 0, 30, -1, 'Mario'),
        (2, 1, 180.0, '2023-06-01', 12000, '', -1, 6000, 12, 0, -1, 500, 7, 0, '');
INSERT INTO RilevamentiKM (IDVeicolo, Data, KMRilevati, Driver) VALUES (1, '2021-03-15', 24000, 'Mario'), (1, '2022-03-15', 36500, 'Mario'), (2, '2022-06-01', 4000, '');
INSERT INTO SchedeCarburante (IDVeicolo, Carburante, DataRifornimento, Quantita, PrezzoUnitario, Totale, Km, Driver, Supplier)
 VALUES (1, 'Benzina verde', '2022-03-10', 35.5, 1.789, 63.51, 36400, 'Mario', 'Q8 Milano');
INSERT INTO PartiUsura (IDVeicolo, Descrizione, Attiva) VALUES (1, 'Pneumatici anteriori', -1);
INSERT INTO PartiUsuraRilevamenti (IDParte, KMInizio, KMFine, Data) VALUES (1, 12000, 36000, '2022-02-01');
INSERT INTO Costi (IDVeicolo, Data, Km, Importo, Descrizione, TipoCosto, Note) VALUES (1, '2022-03-15', 36500, 250.0, 'Tagliando 36000', 'Manutenzione', ''), (2, '2022-06-01', 4000, 120.0, 'Assicurazione', 'Assicurazione', '');
