<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>Caption</name>
    <message>
        <source>Близость</source>
        <translation>Proximity</translation>
    </message>
    <message>
        <source>Ускорение</source>
        <translation>Acceleration</translation>
    </message>
    <message>
        <source>Движение</source>
        <translation>Movement</translation>
    </message>
    <message>
        <source>Х=%1 Y=%2</source>
        <translation>X=%1 Y=%2</translation>
    </message>
    <message>
        <source>Скорость: %1 байт/сек.</source>
        <translation>Rate: %1 bytes/s</translation>
    </message>
    <message>
        <source>Скорость: %1 пакетов/сек.</source>
        <translation>Rate: %1 packets/s</translation>
    </message>
    <message>
        <source>Средняя: %1 пак/сек %2</source>
        <translation>Average: %1 packets/s %2</translation>
    </message>
    <message>
        <source>LED current, mA</source>
        <translation>LED current, mA</translation>
    </message>
    <message>
        <source>Proximity rate code (me/s)</source>
        <translation>Proximity rate code (me/s)</translation>
    </message>
    <message>
        <source>Frequency code (Frq)</source>
        <translation>Frequency code (Frq)</translation>
    </message>
    <message>
        <source>TIMER Tune</source>
        <translation>TIMER Tune</translation>
    </message>
    <message>
        <source>Timer tune</source>
        <translation>Timer tune</translation>
    </message>
    <message>
        <source>Raw byte to the device</source>
        <translation>Raw byte to the device</translation>
    </message>
    <message>
        <source>Вспышка0</source>
        <translation>Flash0</translation>
    </message>
    <message>
        <source>Вспышка1</source>
        <translation>Flash1</translation>
    </message>
    <message>
        <source>Вспышка3</source>
        <translation>Flash3</translation>
    </message>
    <message>
        <source>original</source>
        <translation>original</translation>
    </message>
    <message>
        <source>distinct</source>
        <translation>distinct</translation>
    </message>
    <message>
        <source>ZoomX</source>
        <translation>ZoomX</translation>
    </message>
    <message>
        <source>ZoomXY</source>
        <translation>ZoomXY</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Установить максимум оси Y</source>
        <translation>Set Y axis maximum</translation>
    </message>
    <message>
        <source>Установить минимум оси Y</source>
        <translation>Set Y axis minimum</translation>
    </message>
    <message>
        <source>Сброс оси Y</source>
        <translation>Reset Y axis</translation>
    </message>
    <message>
        <source>Сброс максимума оси Y</source>
        <translation>Reset Y axis maximum</translation>
    </message>
    <message>
        <source>Сброс минимума оси Y</source>
        <translation>Reset Y axis minimum</translation>
    </message>
    <message>
        <source>15c.</source>
        <translation>15 s</translation>
    </message>
    <message>
        <source>30c.</source>
        <translation>30 s</translation>
    </message>
    <message>
        <source>1м.</source>
        <translation>1 min</translation>
    </message>
    <message>
        <source>2м.</source>
        <translation>2 min</translation>
    </message>
    <message>
        <source>3м.</source>
        <translation>3 min</translation>
    </message>
    <message>
        <source>5м.</source>
        <translation>5 min</translation>
    </message>
    <message>
        <source>10м.</source>
        <translation>10 min</translation>
    </message>
    <message>
        <source>20м.</source>
        <translation>20 min</translation>
    </message>
    <message>
        <source>30м.</source>
        <translation>30 min</translation>
    </message>
    <message>
        <source>60м.</source>
        <translation>60 min</translation>
    </message>
    <message>
        <source>2ч.</source>
        <translation>2 h</translation>
    </message>
    <message>
        <source>4ч.</source>
        <translation>4 h</translation>
    </message>
    <message>
        <source>8ч.</source>
        <translation>8 h</translation>
    </message>
    <message>
        <source>12ч.</source>
        <translation>12 h</translation>
    </message>
    <message>
        <source>Мах.</source>
        <translation>Max.</translation>
    </message>
    <message>
        <source>Средняя: %1 пак/сек</source>
        <translation>Average: %1 packets/s</translation>
    </message>
    <message>
        <source>отсчёт %1</source>
        <translation>sample %1</translation>
    </message>
    <message>
        <source>дата неизвестна</source>
        <translation>date unknown</translation>
    </message>
    <message>
        <source>Итоги</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>Начало</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Конец</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Длительность</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Записано</source>
        <translation>Recorded</translation>
    </message>
    <message>
        <source>Покрытие</source>
        <translation>Coverage</translation>
    </message>
    <message>
        <source>Пропуски</source>
        <translation>Gaps</translation>
    </message>
    <message>
        <source>Потеряно в пропусках</source>
        <translation>Lost in gaps</translation>
    </message>
    <message>
        <source>Самый долгий пропуск</source>
        <translation>Longest gap</translation>
    </message>
    <message>
        <source>Время в движении</source>
        <translation>Time moving</translation>
    </message>
    <message>
        <source>Эпизоды движения</source>
        <translation>Movement bouts</translation>
    </message>
    <message>
        <source>Устойчивая неподвижность</source>
        <translation>Sustained inactivity</translation>
    </message>
    <message>
        <source>Эпизоды неподвижности</source>
        <translation>Inactivity bouts</translation>
    </message>
    <message>
        <source>Самый долгий эпизод неподвижности</source>
        <translation>Longest inactivity bout</translation>
    </message>
    <message>
        <source>Его начало</source>
        <translation>Its start</translation>
    </message>
    <message>
        <source>Порог неподвижности</source>
        <translation>Inactivity threshold</translation>
    </message>
    <message>
        <source>угол меняется меньше чем на %1° за %2 с</source>
        <translation>angle changes by less than %1° for %2 s</translation>
    </message>
    <message>
        <source>Порог REM-индикатора</source>
        <translation>REM indicator threshold</translation>
    </message>
    <message>
        <source>не задан</source>
        <translation>not set</translation>
    </message>
    <message>
        <source>Положение тела</source>
        <translation>Body position</translation>
    </message>
    <message>
        <source>Положение</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Доля записанного</source>
        <translation>Share of recorded</translation>
    </message>
    <message>
        <source>не определено</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>REM-индикатор по часам</source>
        <translation>REM indicator per hour</translation>
    </message>
    <message>
        <source>Час</source>
        <translation>Hour</translation>
    </message>
    <message>
        <source>Эпох</source>
        <translation>Epochs</translation>
    </message>
    <message>
        <source>Среднее</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>Эпох выше порога</source>
        <translation>Epochs above threshold</translation>
    </message>
    <message>
        <source>P50 эпох</source>
        <translation>Epoch P50</translation>
    </message>
    <message>
        <source>P90 эпох</source>
        <translation>Epoch P90</translation>
    </message>
    <message>
        <source>Отметки</source>
        <translation>Marks</translation>
    </message>
    <message>
        <source>Текст</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>фильтры устанавливаются</source>
        <translation>filters settling</translation>
    </message>
    <message>
        <source>Близость ВЧ</source>
        <translation>Proximity high-pass</translation>
    </message>
    <message>
        <source>REM</source>
        <translation>REM</translation>
    </message>
    <message>
        <source>Закройте порт модуля перед воспроизведением записи</source>
        <translation>Close the module port before replaying a capture</translation>
    </message>
    <message>
        <source>Сон</source>
        <translation>Sleep</translation>
    </message>
    <message>
        <source>Засыпание</source>
        <translation>Sleep onset</translation>
    </message>
    <message>
        <source>Окончательное пробуждение</source>
        <translation>Final wake</translation>
    </message>
    <message>
        <source>Период сна</source>
        <translation>Sleep period</translation>
    </message>
    <message>
        <source>период сна не найден</source>
        <translation>no sleep period found</translation>
    </message>
    <message>
        <source>Общее время сна</source>
        <translation>Total sleep</translation>
    </message>
    <message>
        <source>Эффективность сна</source>
        <translation>Sleep efficiency</translation>
    </message>
    <message>
        <source>Бодрствование после засыпания (WASO)</source>
        <translation>Wake after sleep onset (WASO)</translation>
    </message>
    <message>
        <source>Пробуждения</source>
        <translation>Awakenings</translation>
    </message>
    <message>
        <source>Латентность сна</source>
        <translation>Sleep latency</translation>
    </message>
    <message>
        <source>Латентность REM</source>
        <translation>REM latency</translation>
    </message>
    <message>
        <source>Время REM</source>
        <translation>REM time</translation>
    </message>
    <message>
        <source>Доля REM в общем времени сна</source>
        <translation>REM share of total sleep</translation>
    </message>
    <message>
        <source>Эпизоды REM</source>
        <translation>REM episodes</translation>
    </message>
    <message>
        <source>Сон на спине</source>
        <translation>Sleep supine</translation>
    </message>
    <message>
        <source>Сон на спине (%1)</source>
        <translation>Sleep supine (%1)</translation>
    </message>
    <message>
        <source>Сон на спине (%1: дольше всего во сне)</source>
        <translation>Sleep supine (%1: held longest in sleep)</translation>
    </message>
    <message>
        <source>Порог REM при оценке</source>
        <translation>REM threshold scored with</translation>
    </message>
    <message>
        <source>%1, задан</source>
        <translation>%1, given</translation>
    </message>
    <message>
        <source>%1, автоматический</source>
        <translation>%1, automatic</translation>
    </message>
    <message>
        <source>автоматический: не определён</source>
        <translation>automatic: none found</translation>
    </message>
    <message>
        <source>Метод</source>
        <translation>Method</translation>
    </message>
</context>
<context>
    <name>ChartPrint</name>
    <message>
        <source>%1 — samples %2 .. %3</source>
        <translation>%1 — samples %2 .. %3</translation>
    </message>
</context>
<context>
    <name>HypnogramPainter</name>
    <message>
        <source>Сон</source>
        <translation>Sleep</translation>
    </message>
</context>
<context>
    <name>LegendIcon</name>
    <message>
        <source>line, %1, %2 px</source>
        <translation>line, %1, %2 px</translation>
    </message>
    <message>
        <source>area, %1</source>
        <translation>area, %1</translation>
    </message>
    <message>
        <source>stairs area, %1</source>
        <translation>stairs area, %1</translation>
    </message>
</context>
<context>
    <name>NightReportPdf</name>
    <message>
        <source>Отчёт за ночь</source>
        <translation>Night report</translation>
    </message>
    <message>
        <source>Запись: %1</source>
        <translation>Recording: %1</translation>
    </message>
    <message>
        <source>Ночь целиком</source>
        <translation>The whole night</translation>
    </message>
    <message>
        <source>Частями по %1 ч</source>
        <translation>In parts of %1 h</translation>
    </message>
    <message>
        <source>бодрствование</source>
        <translation>wake</translation>
    </message>
    <message>
        <source>сон</source>
        <translation>sleep</translation>
    </message>
    <message>
        <source>REM</source>
        <translation>REM</translation>
    </message>
    <message>
        <source>Гипнограмма</source>
        <translation>Hypnogram</translation>
    </message>
</context>
<context>
    <name>OverviewPainter</name>
    <message>
        <source>Движение</source>
        <translation>Movement</translation>
    </message>
    <message>
        <source>REM</source>
        <translation>REM</translation>
    </message>
    <message>
        <source>Положение</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Пропуски</source>
        <translation>Gaps</translation>
    </message>
    <message>
        <source>Покой</source>
        <translation>Rest</translation>
    </message>
</context>
<context>
    <name>kalven6::ChartEditor</name>
    <message>
        <source>Редактировать</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Bottom axis (samples)</source>
        <translation>Bottom axis (samples)</translation>
    </message>
    <message>
        <source>Left axis</source>
        <translation>Left axis</translation>
    </message>
    <message>
        <source>Palette</source>
        <translation>Palette</translation>
    </message>
</context>
<context>
    <name>kalven6::ChartFileMenu</name>
    <message>
        <source>Экспорт CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>Экспорт BDF+</source>
        <translation>Export BDF+</translation>
    </message>
    <message>
        <source>Экспорт эпох CSV</source>
        <translation>Export epochs CSV</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>Экспорт CSV...</source>
        <translation>Export CSV...</translation>
    </message>
    <message>
        <source>Экспорт BDF+...</source>
        <translation>Export BDF+...</translation>
    </message>
    <message>
        <source>Экспорт эпох CSV...</source>
        <translation>Export epochs CSV...</translation>
    </message>
    <message>
        <source>Запись эпох CSV...</source>
        <translation>Writing epochs CSV...</translation>
    </message>
    <message>
        <source>Saving the chart...</source>
        <translation>Saving the chart...</translation>
    </message>
    <message>
        <source>Writing CSV...</source>
        <translation>Writing CSV...</translation>
    </message>
    <message>
        <source>Writing BDF+...</source>
        <translation>Writing BDF+...</translation>
    </message>
    <message>
        <source>Loading the chart...</source>
        <translation>Loading the chart...</translation>
    </message>
    <message>
        <source>Отчёт за ночь...</source>
        <translation>Night report...</translation>
    </message>
    <message>
        <source>Составление отчёта за ночь...</source>
        <translation>Writing the night report...</translation>
    </message>
    <message>
        <source>Заменить график?</source>
        <translation>Replace the chart?</translation>
    </message>
    <message>
        <source>На графике есть несохранённые данные. Сначала сохранить их, заменить или оставить?</source>
        <translation>The chart holds data that has not been saved. Save it first, replace it, or keep it?</translation>
    </message>
    <message>
        <source>На графике есть данные. Заменить их?</source>
        <translation>The chart holds data. Replace it?</translation>
    </message>
    <message>
        <source>Сначала сохранить...</source>
        <translation>Save first...</translation>
    </message>
    <message>
        <source>Заменить</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Загрузка отменена; график не изменился</source>
        <translation>Loading cancelled; the chart is as it was</translation>
    </message>
    <message>
        <source>Файлы графика (*.tee)</source>
        <translation>Chart files (*.tee)</translation>
    </message>
    <message>
        <source>Графики и CSV (*.tee *.csv)</source>
        <translation>Charts and CSV (*.tee *.csv)</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>BDF+ (*.bdf)</source>
        <translation>BDF+ (*.bdf)</translation>
    </message>
    <message>
        <source>Все файлы (*)</source>
        <translation>All files (*)</translation>
    </message>
</context>
<context>
    <name>kalven6::ChartPanel</name>
    <message>
        <source>CursorMode</source>
        <translation>CursorMode</translation>
    </message>
    <message>
        <source>Видимая_зона_1</source>
        <translation>Visible zone 1</translation>
    </message>
    <message>
        <source>Видимая_зона_2</source>
        <translation>Visible zone 2</translation>
    </message>
    <message>
        <source>Redraw: scale k, 1/10000</source>
        <translation>Redraw: scale k, 1/10000</translation>
    </message>
    <message>
        <source>Redraw: shift c</source>
        <translation>Redraw: shift c</translation>
    </message>
    <message>
        <source>CLEAR</source>
        <translation>CLEAR</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Button25</source>
        <translation>Button25</translation>
    </message>
    <message>
        <source>Redraw</source>
        <translation>Redraw</translation>
    </message>
    <message>
        <source>Play/Stop</source>
        <translation>Play/Stop</translation>
    </message>
    <message>
        <source>Series shown on the chart</source>
        <translation>Series shown on the chart</translation>
    </message>
    <message>
        <source>Chart position in the recording</source>
        <translation>Chart position in the recording</translation>
    </message>
    <message>
        <source>Page 9999 of 9999</source>
        <translation>Page 9999 of 9999</translation>
    </message>
    <message>
        <source>разбить на страницы</source>
        <translation>Split into pages</translation>
    </message>
    <message>
        <source>Панели</source>
        <translation>Panes</translation>
    </message>
    <message>
        <source>Playback speed</source>
        <translation>Playback speed</translation>
    </message>
    <message>
        <source>%1×</source>
        <translation>%1×</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Undo %1</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Redo %1</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Обзор ночи</source>
        <translation>Night overview</translation>
    </message>
    <message>
        <source>Обзор ночи: параметры...</source>
        <translation>Night overview: settings...</translation>
    </message>
    <message>
        <source>Пауза: окно стоит, данные идут (Пробел — продолжить)</source>
        <translation>Paused: the window stays, data keeps arriving (Space resumes)</translation>
    </message>
    <message>
        <source>Значения у курсоров</source>
        <translation>Values at the cursors</translation>
    </message>
</context>
<context>
    <name>kalven6::ChartWidget</name>
    <message>
        <source>Full Screen</source>
        <translation>Full Screen</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Fit to view</translation>
    </message>
    <message>
        <source>Поставить метку…</source>
        <translation>Add mark…</translation>
    </message>
    <message>
        <source>Метку некуда поставить: на графике нет данных</source>
        <translation>No place for a mark: the chart holds no data</translation>
    </message>
    <message>
        <source>На эпоху (30 с) назад</source>
        <translation>One epoch (30 s) back</translation>
    </message>
    <message>
        <source>На эпоху (30 с) вперёд</source>
        <translation>One epoch (30 s) forward</translation>
    </message>
    <message>
        <source>На окно (страницу) назад</source>
        <translation>One window (page) back</translation>
    </message>
    <message>
        <source>На окно (страницу) вперёд</source>
        <translation>One window (page) forward</translation>
    </message>
    <message>
        <source>К началу данных</source>
        <translation>To the start of the data</translation>
    </message>
    <message>
        <source>К концу данных</source>
        <translation>To the end of the data</translation>
    </message>
    <message>
        <source>Приблизить вдвое около курсора</source>
        <translation>Zoom in twofold about the cursor</translation>
    </message>
    <message>
        <source>Отдалить вдвое около курсора</source>
        <translation>Zoom out twofold about the cursor</translation>
    </message>
    <message>
        <source>Выйти из увеличения</source>
        <translation>Leave the zoom</translation>
    </message>
    <message>
        <source>Остановить или продолжить следование за новыми данными</source>
        <translation>Pause or resume following new data</translation>
    </message>
    <message>
        <source>Курсор A здесь</source>
        <translation>Cursor A here</translation>
    </message>
    <message>
        <source>Курсор B здесь</source>
        <translation>Cursor B here</translation>
    </message>
    <message>
        <source>Убрать курсоры A и B</source>
        <translation>Remove cursors A and B</translation>
    </message>
</context>
<context>
    <name>kalven6::ConnectionPanel</name>
    <message>
        <source>Module port</source>
        <translation>Module port</translation>
    </message>
    <message>
        <source>Ошибка Открытия COM порта 1</source>
        <translation>Error opening COM port 1</translation>
    </message>
    <message>
        <source>Connect yes/no</source>
        <translation>Connect yes/no</translation>
    </message>
    <message>
        <source>Reconnect</source>
        <translation>Reconnect</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>1 раз в 20 сек</source>
        <translation>Once every 20 s</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>ClearBuffer</source>
        <translation>ClearBuffer</translation>
    </message>
</context>
<context>
    <name>kalven6::DevicePanel</name>
    <message>
        <source>Device</source>
        <translation>Device</translation>
    </message>
</context>
<context>
    <name>kalven6::KeysDialog</name>
    <message>
        <source>Клавиши и сочетания</source>
        <translation>Keys and shortcuts</translation>
    </message>
    <message>
        <source>График (после щелчка по нему)</source>
        <translation>Chart (once clicked)</translation>
    </message>
    <message>
        <source>Клавиша</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Действие</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Где</source>
        <translation>Where</translation>
    </message>
</context>
<context>
    <name>kalven6::MarksWindow</name>
    <message>
        <source>Метки</source>
        <translation>Marks</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Текст</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Список меток</source>
        <translation>Mark list</translation>
    </message>
    <message>
        <source>Столбцы списка меток</source>
        <translation>Mark list columns</translation>
    </message>
    <message>
        <source>Перейти</source>
        <translation>Go to</translation>
    </message>
    <message>
        <source>Изменить текст…</source>
        <translation>Edit text…</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Метка</source>
        <translation>Mark</translation>
    </message>
    <message>
        <source>Текст метки (можно оставить пустым):</source>
        <translation>Mark text (may be left empty):</translation>
    </message>
    <message>
        <source>отсчёт %1</source>
        <translation>sample %1</translation>
    </message>
</context>
<context>
    <name>kalven6::MeasurePanel</name>
    <message>
        <source>Курсор</source>
        <translation>Cursor</translation>
    </message>
    <message>
        <source>Δt (B − A)</source>
        <translation>Δt (B − A)</translation>
    </message>
    <message>
        <source>Значения видимых рядов у курсоров</source>
        <translation>Values of the visible series at the cursors</translation>
    </message>
    <message>
        <source>Столбцы: курсор, A, B, B − A</source>
        <translation>Columns: cursor, A, B, B − A</translation>
    </message>
    <message>
        <source>Видимые ряды</source>
        <translation>Visible series</translation>
    </message>
    <message>
        <source>Выделить всю таблицу</source>
        <translation>Select the whole table</translation>
    </message>
</context>
<context>
    <name>kalven6::NightOverview</name>
    <message>
        <source>%1:%2:%3 от начала</source>
        <translation>%1:%2:%3 from the start</translation>
    </message>
    <message>
        <source>Обзор ночи</source>
        <translation>Night overview</translation>
    </message>
    <message>
        <source>Нет данных</source>
        <translation>No data</translation>
    </message>
    <message>
        <source>Движение: %1 %</source>
        <translation>Movement: %1 %</translation>
    </message>
    <message>
        <source>REM: среднее %1, макс. %2</source>
        <translation>REM: mean %1, max %2</translation>
    </message>
    <message>
        <source>Положение: %1</source>
        <translation>Position: %1</translation>
    </message>
    <message>
        <source>Пропуски: %1 отсчётов из %2</source>
        <translation>Gaps: %1 samples of %2 missing</translation>
    </message>
    <message>
        <source>Покой</source>
        <translation>Rest</translation>
    </message>
    <message>
        <source>Фильтры устанавливаются</source>
        <translation>Filters settling</translation>
    </message>
    <message>
        <source>Фильтры устанавливаются: %1 отсчётов из %2</source>
        <translation>Filters settling: %1 samples of %2</translation>
    </message>
    <message>
        <source>бодрствование</source>
        <translation>wake</translation>
    </message>
    <message>
        <source>сон</source>
        <translation>sleep</translation>
    </message>
    <message>
        <source>REM</source>
        <translation>REM</translation>
    </message>
    <message>
        <source>предварительно</source>
        <translation>provisional</translation>
    </message>
    <message>
        <source>Состояние: ещё не оценено</source>
        <translation>State: not scored yet</translation>
    </message>
    <message>
        <source>Состояние: %1</source>
        <translation>State: %1</translation>
    </message>
    <message>
        <source>Период сна (предварительно)</source>
        <translation>Sleep period (provisional)</translation>
    </message>
    <message>
        <source>Период сна</source>
        <translation>Sleep period</translation>
    </message>
</context>
<context>
    <name>kalven6::NightReportDialog</name>
    <message>
        <source>Отчёт за ночь</source>
        <translation>Night report</translation>
    </message>
    <message>
        <source>Файл PDF</source>
        <translation>PDF file</translation>
    </message>
    <message>
        <source>Выбрать...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>Порог REM-индикатора</source>
        <translation>REM indicator threshold</translation>
    </message>
    <message>
        <source>С порогом отчёт даёт долю эпох каждого часа выше него, без порога — процентили</source>
        <translation>With a threshold the report gives the share of each hour&apos;s epochs above it, without one the percentiles</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
</context>
<context>
    <name>kalven6::NightReviewDialog</name>
    <message>
        <source>Обзор ночи: параметры</source>
        <translation>Night overview: settings</translation>
    </message>
    <message>
        <source>Покой (устойчивая неподвижность)</source>
        <translation>Rest (sustained inactivity)</translation>
    </message>
    <message>
        <source>Изменение угла не больше</source>
        <translation>Angle change at most</translation>
    </message>
    <message>
        <source> мин</source>
        <translation> min</translation>
    </message>
    <message>
        <source>Не короче</source>
        <translation>At least</translation>
    </message>
    <message>
        <source>Положения по осям прибора</source>
        <translation>Positions by device axis</translation>
    </message>
    <message>
        <source>Название положения %1</source>
        <translation>Name of position %1</translation>
    </message>
    <message>
        <source>Оценка сна</source>
        <translation>Sleep scoring</translation>
    </message>
    <message>
        <source>Порог REM автоматически</source>
        <translation>Automatic REM threshold</translation>
    </message>
    <message>
        <source>Эпоха покоя в периоде сна со средним REM-индикатора выше порога считается REM</source>
        <translation>An inactive epoch of the sleep period whose REM indicator mean is above the threshold counts as REM</translation>
    </message>
    <message>
        <source>Порог REM-индикатора</source>
        <translation>REM indicator threshold</translation>
    </message>
</context>
<context>
    <name>kalven6::OrientationView</name>
    <message>
        <source>OpenGL: X-синяя, Y-зеленая, Z-красная; ACC(X,-Z,Y) </source>
        <translation>OpenGL: X blue, Y green, Z red; ACC(X,-Z,Y) </translation>
    </message>
</context>
<context>
    <name>kalven6::PortSettingsDialog</name>
    <message>
        <source>Module port</source>
        <translation>Module port</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Baud rate</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>Data bits</source>
        <translation>Data bits</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>Stop bits</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>Flow control</source>
        <translation>Flow control</translation>
    </message>
    <message>
        <source>The baud rate must be a positive whole number.</source>
        <translation>The baud rate must be a positive whole number.</translation>
    </message>
    <message>
        <source>Choose a port.</source>
        <translation>Choose a port.</translation>
    </message>
    <message>
        <source>An address is six hexadecimal bytes, e.g. D4:6B:A1:0E:3C:61.</source>
        <translation>An address is six hexadecimal bytes, e.g. D4:6B:A1:0E:3C:61.</translation>
    </message>
    <message>
        <source>ConnectAddress</source>
        <translation>ConnectAddress</translation>
    </message>
    <message>
        <source>ActionAddress</source>
        <translation>ActionAddress</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>Even</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>Odd</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>Mark</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Space</translation>
    </message>
</context>
<context>
    <name>kalven6::RefilterPanel</name>
    <message>
        <source>Clear S16</source>
        <translation>Clear S16</translation>
    </message>
    <message>
        <source>Run FILTR on change</source>
        <translation>Run FILTR on change</translation>
    </message>
    <message>
        <source>Init Filtr VCNL</source>
        <translation>Init Filtr VCNL</translation>
    </message>
    <message>
        <source>ADD</source>
        <translation>ADD</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>FILTR</source>
        <translation>FILTR</translation>
    </message>
    <message>
        <source>S10 (from S16)</source>
        <translation>S10 (from S16)</translation>
    </message>
    <message>
        <source>Filtr_lin S14</source>
        <translation>Filtr_lin S14</translation>
    </message>
    <message>
        <source>Init Filtr ARU</source>
        <translation>Init Filtr ARU</translation>
    </message>
    <message>
        <source>Button12</source>
        <translation>Button12</translation>
    </message>
    <message>
        <source>Button17</source>
        <translation>Button17</translation>
    </message>
    <message>
        <source>Button26</source>
        <translation>Button26</translation>
    </message>
</context>
<context>
    <name>kalven6::ReplayLoader</name>
    <message>
        <source>A capture is already being replayed</source>
        <translation>A capture is already being replayed</translation>
    </message>
    <message>
        <source>Replaying </source>
        <translation>Replaying </translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>kalven6::SimulatorButton</name>
    <message>
        <source>Симуляция</source>
        <translation>Simulation</translation>
    </message>
</context>
<context>
    <name>kalven6::StreamAlarm</name>
    <message>
        <source>Нет данных от датчика уже %1 с: проверьте датчик и модуль</source>
        <translation>No data from the sensor for %1 s: check the sensor and the module</translation>
    </message>
</context>
<context>
    <name>kalven6::TForm1</name>
    <message>
        <source>Записать поток модуля...</source>
        <translation>Record module stream...</translation>
    </message>
    <message>
        <source>Остановить запись модуля</source>
        <translation>Stop module recording</translation>
    </message>
    <message>
        <source>Настройка</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Калибровка линеаризации</source>
        <translation>Linearization calibration</translation>
    </message>
    <message>
        <source>Тёмная тема</source>
        <translation>Dark theme</translation>
    </message>
    <message>
        <source>Графики</source>
        <translation>Charts</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Редактировать</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Экспорт</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Импорт</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Открыть запись модуля...</source>
        <translation>Open module recording...</translation>
    </message>
    <message>
        <source>Метки…</source>
        <translation>Marks…</translation>
    </message>
    <message>
        <source>Порог чувствительности к движениям</source>
        <translation>Movement sensitivity threshold</translation>
    </message>
    <message>
        <source>IN: received packets</source>
        <translation>IN: received packets</translation>
    </message>
    <message>
        <source>Status log</source>
        <translation>Status log</translation>
    </message>
    <message>
        <source>OUT: sent packets</source>
        <translation>OUT: sent packets</translation>
    </message>
    <message>
        <source>: no such directory</source>
        <translation>: no such directory</translation>
    </message>
    <message>
        <source>A capture is being replayed; wait for its end</source>
        <translation>A capture is being replayed; wait for its end</translation>
    </message>
    <message>
        <source>A re-filter is running; wait for its end</source>
        <translation>A re-filter is running; wait for its end</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Клавиши и сочетания</source>
        <translation>Keys and shortcuts</translation>
    </message>
    <message>
        <source>Restored %1: %2 samples</source>
        <translation>Restored %1: %2 samples</translation>
    </message>
    <message>
        <source>--restore: no run ended without its closing steps; nothing to restore</source>
        <translation>--restore: no run ended without its closing steps; nothing to restore</translation>
    </message>
    <message>
        <source>Восстановить последнюю ночь (прервана без завершения)</source>
        <translation>Restore the last night (ended without closing)</translation>
    </message>
    <message>
        <source>Не восстановлено из %1: %2</source>
        <translation>Not restored from %1: %2</translation>
    </message>
    <message>
        <source>Последний сеанс завершился без закрывающих шагов; его записи: %1</source>
        <translation>The last run ended without its closing steps; its captures: %1</translation>
    </message>
</context>
<context>
    <name>kalven6::TForm2</name>
    <message>
        <source>com2 настр</source>
        <translation>COM2 settings</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Open calibration port</source>
        <translation>Open calibration port</translation>
    </message>
    <message>
        <source>Close calibration port</source>
        <translation>Close calibration port</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Calibration points</source>
        <translation>Calibration points</translation>
    </message>
    <message>
        <source>Ошибка Открытия COM порта 2</source>
        <translation>Error opening COM port 2</translation>
    </message>
    <message>
        <source>Points saved to %1</source>
        <translation>Points saved to %1</translation>
    </message>
    <message>
        <source>Next point in %1 s</source>
        <translation>Next point in %1 s</translation>
    </message>
</context>
<context>
    <name>kalven6::ThroughputPanel</name>
    <message>
        <source>Скорость передачи по RS232 от Bluetooth модуля в компьютер</source>
        <translation>RS232 transfer rate from the Bluetooth module to the computer</translation>
    </message>
    <message>
        <source>Сброс скорости</source>
        <translation>Reset rate</translation>
    </message>
    <message>
        <source>Сброс счетчика средней скорости</source>
        <translation>Reset the average rate counter</translation>
    </message>
    <message>
        <source>1 раз в 1 сек</source>
        <translation>Once a second</translation>
    </message>
</context>
</TS>
